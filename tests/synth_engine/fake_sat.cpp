/*
 * Stands in for a saturation effect by describing five controls, four numbers and a selector,
 * without processing sound. Bank texts are checked against these names and defaults, so changing
 * them changes what conf_tests.cpp expects.
 */
#include <cstdio>
#include <cstring>

#include "synth/aplug.h"

// A saturation-shaped effect: the bank reader only asks it for its controls.
static const char *const shapes[] = {"poly", "atan", "tanh"};

// An unknown control leaves *ci untouched.
static void fake_ctlinfo(int32_t ctl, aplug_ctlinfo *ci)
{
    static const char *const names[] = {"level", "prehp", "prelp", "postlp", "wave_shape"};
    static const int32_t defaults[] = {127, 38, 117, 117, 2};
    if (ctl < 0 || ctl > 4)
        return;
    ci->type = ctl == 4 ? APLUG_CTL_SELECT : APLUG_CTL_INT;
    ci->nvals = ctl == 4 ? 3 : 128;
    ci->defval = defaults[ctl];
    snprintf(ci->name, sizeof ci->name, "%s", names[ctl]);
}

static void fake_selinfo(int32_t ctl, int32_t val, char *text)
{
    snprintf(text, APLUG_TEXTMAX, "%s", ctl == 4 && val >= 0 && val < 3 ? shapes[val] : "");
}

// Only the two queries are set; calling through another entry would be a null call.
extern const aplug_ops fake_sat_ops = {
    nullptr, fake_ctlinfo, fake_selinfo, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
