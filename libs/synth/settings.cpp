/*
 * Converts the synthesizer's control values to text and back. Whole settings go to the shared
 * aplug_text functions with the messages below. A single value goes to the hosted effect that owns
 * the control if it has its own conversion; otherwise the control's type decides between a list
 * name and a number.
 */
#include "synth/settings.h"

#include <cstdio>
#include <cstring>

#include "rev/aplug_text.h"
#include "synth/synth.h"
#include "utils/log.h"

static const aplug_text_msgs synth_msgs = {
    "aplug_print: unknown ctl type",
    "%s: ignored unknown setting",
    "aplug_scan: unknown ctl type",
};

size_t settings_dump(const aplug_ops *self, const char *preset, const int32_t *vals, char *text, size_t size)
{
    return aplug_text_dump(self, &synth_msgs, preset, vals, text, size);
}

size_t settings_restore(const aplug_ops *self, char *preset, int32_t *vals, const char *text, size_t len)
{
    return aplug_text_restore(self, &synth_msgs, "default", preset, vals, text, len);
}

static int32_t nctls(const aplug_ops *self)
{
    aplug_info info;
    self->info(&info);
    return info.nctl;
}

void settings_printval(const aplug_ops *self, int32_t ctl, int32_t val, char *text)
{
    logx(2, "%s: %d: %d", "synth_printval", ctl, val);
    text[0] = 0;
    if (ctl < 0 || ctl >= nctls(self))
        return;
    int32_t j;
    int fx = synth_fx_ctl(ctl, &j);
    // The effect gets its own index j, not ctl. Without a printval the code below goes on with
    // ctl, which is the number self knows.
    if (fx >= 0 && synth_fx_table[fx].ops->printval) {
        synth_fx_table[fx].ops->printval(j, val, text);
        return;
    }
    aplug_ctlinfo ci;
    // Cleared first, so a field that ctlinfo leaves alone reads as 0.
    std::memset(&ci, 0, sizeof ci);
    self->ctlinfo(ctl, &ci);
    if (ci.type == APLUG_CTL_SELECT)
        self->selinfo(ctl, val, text);
    else
        std::snprintf(text, APLUG_TEXTMAX, "%03d", val);
}

int settings_scanval(const aplug_ops *self, int32_t ctl, int32_t *val, const char *text)
{
    logx(2, "%s: %d: %s", "synth_scanval", ctl, text);
    if (ctl < 0 || ctl >= nctls(self))
        return 0;
    int32_t j;
    int fx = synth_fx_ctl(ctl, &j);
    if (fx >= 0 && synth_fx_table[fx].ops->scanval)
        return synth_fx_table[fx].ops->scanval(j, val, text);
    aplug_ctlinfo ci;
    std::memset(&ci, 0, sizeof ci);
    self->ctlinfo(ctl, &ci);
    if (ci.type == APLUG_CTL_SELECT) {
        // An unknown name is refused and leaves *val as it was, whereas a number out of range is
        // clamped: 200 with 128 values becomes 127.
        int32_t v = aplug_text_selvalue(self, ctl, ci.nvals, text);
        if (v < 0)
            return 0;
        *val = v;
        return 1;
    }
    int v;
    if (std::sscanf(text, "%d", &v) != 1)
        return 0;
    *val = v < 0 ? 0 : v >= ci.nvals ? ci.nvals - 1 : v;
    return 1;
}
