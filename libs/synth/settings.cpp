#include "synth/settings.h"

#include <cstdio>
#include <cstring>

#include "rev/aplug_text.h"
#include "utils/log.h"

static const aplug_text_msgs synth_msgs = {
    "aplug_print: unknown ctl type",
    "%s: ignored unknown setting",
    "aplug_scan: unknown ctl type",
};

int synth_fx_route(int32_t ctl, const aplug_ops **fx, const char **prefix, int32_t *fxctl)
{
    static const aplug_ops *const order[3] = {&sat_plugin_ops, &rev_plugin_ops, &chorus_plugin_ops};
    static const char *const prefixes[3] = {"sat_", "rev_", "cho_"};
    if (ctl < SYNTH_NOWNCTLS)
        return 0;
    int32_t j = ctl - SYNTH_NOWNCTLS;
    for (int e = 0; e < 3; e++) {
        aplug_info info;
        order[e]->info(&info);
        if (j < info.nctl) {
            *fx = order[e];
            *prefix = prefixes[e];
            *fxctl = j;
            return 1;
        }
        j -= info.nctl;
    }
    return 0;
}

void synth_fx_ctlinfo(int32_t ctl, aplug_ctlinfo *ci)
{
    const aplug_ops *fx;
    const char *prefix;
    int32_t j;
    ci->label[0] = 0;
    if (!synth_fx_route(ctl, &fx, &prefix, &j))
        return;
    aplug_ctlinfo own;
    std::memset(&own, 0, sizeof own);
    fx->ctlinfo(j, &own);
    ci->type = own.type;
    ci->zero = own.zero;
    ci->nvals = own.nvals;
    ci->defval = own.defval;
    own.name[APLUG_TEXTMAX - 1] = 0;
    std::snprintf(ci->name, APLUG_TEXTMAX, "%s%s", prefix, own.name);
    if (fx == &rev_plugin_ops && std::strcmp(own.name, "mix") == 0)
        ci->defval = 127;
}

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
    const aplug_ops *fx;
    const char *prefix;
    int32_t j;
    if (ctl < 0 || ctl >= nctls(self))
        return;
    if (synth_fx_route(ctl, &fx, &prefix, &j) && fx->printval) {
        fx->printval(j, val, text);
        return;
    }
    aplug_ctlinfo ci;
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
    const aplug_ops *fx;
    const char *prefix;
    int32_t j;
    if (ctl < 0 || ctl >= nctls(self))
        return 0;
    if (synth_fx_route(ctl, &fx, &prefix, &j) && fx->scanval)
        return fx->scanval(j, val, text);
    aplug_ctlinfo ci;
    std::memset(&ci, 0, sizeof ci);
    self->ctlinfo(ctl, &ci);
    if (ci.type == APLUG_CTL_SELECT) {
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
