#include <cstring>

#include "synth/conf.h"
#include "synth/patch.h"
#include "synth/synth.h"
#include "synth/synth_fmt.h"
#include "synth/wave.h"
#include "utils/fatal.h"
#include "utils/log.h"

static void load_waves(void)
{
    logx(2, "loading waves...");
    for (wavemap *m = wavemap_list; m; m = m->next) {
        wave *list = m->waves;
        m->waves = wave_balance(&list, 0, wave_count(m->waves) - 1);
        wave_load(m->waves);
    }
    logx(2, "done");
}

void synth_load(void)
{
    aplug_loginit(SYNTH_VENDOR, SYNTH_PRODUCT);
    synth_fmt_register();
    aplug_info sat;
    memset(&sat, 0, sizeof sat);
    sat_plugin_ops.info(&sat);
    conf_plugin_nctl = sat.nctl;
    conf_fxops = &sat_plugin_ops;
    patch_free_all();
    wavemap_free_all();
    // A broken bank has been reported with its file, line and reason; it is dropped whole and the
    // engine stays failed (silent) until unload, the host running on.
    if (!aplug_protect([] {
            conf_load(CONF_BANK_PATH);
            load_waves();
        })) {
        patch_free_all();
        wavemap_free_all();
        memset(conf_wavemaps, 0, sizeof conf_wavemaps);
    }
}

void synth_unload(void)
{
    patch_free_all();
    logx(2, "unloading waves");
    wavemap_free_all();
    synth_fmt_unregister();
    aplug_logdone();
    aplug_clear_failed();
}
