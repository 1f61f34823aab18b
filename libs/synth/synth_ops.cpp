/*
 * Builds the table of entry points that hosts use to drive the synthesizer. The settings and
 * value-text entries are thin adapters that hand this same table to the shared settings functions
 * and leave the work to them.
 */
#include "rev/aplug_text.h"
#include "synth/settings.h"
#include "synth/synth_state.h"

// The table has no text size: a settings text never exceeds aplug_text_max of the control count.
static size_t synth_dump(aplug_handle, const char *preset, const int32_t *vals, char *text)
{
    aplug_info info;
    synth_info(&info);
    // Without a text buffer the size passed is 0.
    return settings_dump(&synth_plugin_ops, preset, vals, text, text ? aplug_text_max(info.nctl) : 0);
}

static size_t synth_restore(aplug_handle, char *preset, int32_t *vals, const char *text, size_t len)
{
    return settings_restore(&synth_plugin_ops, preset, vals, text, len);
}

static void synth_printval(int32_t ctl, int32_t val, char *text) { settings_printval(&synth_plugin_ops, ctl, val, text); }

static int synth_scanval(int32_t ctl, int32_t *val, const char *text)
{
    return settings_scanval(&synth_plugin_ops, ctl, val, text);
}

// Filled by position, so the entries must keep the member order of aplug_ops.
const struct aplug_ops synth_plugin_ops = {
    synth_info,  synth_ctlinfo, synth_selinfo, synth_load,    synth_unload,  synth_init,
    synth_done,  synth_start,   synth_stop,    synth_reset,   synth_run,     synth_onctl,
    synth_midi,  synth_dump,    synth_restore, synth_printval, synth_scanval,
};
