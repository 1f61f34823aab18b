// The reverb's own settings text and value texts, for hosts that run it on its own.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rev/aplug_text.h"
#include "rev/rev.h"

// Converts between control values and text without touching a reverb instance. Dump and restore
// pass this plug-in's operation table and messages to the shared text routines. rev_printval picks
// a label by value, and rev_scanval goes the other way: model names by prefix, other labels by
// exact match, then the nearest number. Both share labels_of, so a label printed for a 128-value
// control is also found when scanned.
static const aplug_text_msgs rev_msgs = {
    "rev_dump: unknown ctl type",
    "rev_restore: %s: ignored unknown setting",
    "rev_restore: unknown ctl type",
};

size_t rev_dump(aplug_handle h, const char *preset, const int32_t *vals, char *text)
{
    // The table's dump has no size argument: a text never exceeds aplug_text_max(REV_NCTLS).
    return aplug_text_dump(&rev_plugin_ops, &rev_msgs, preset, vals, text, text ? aplug_text_max(REV_NCTLS) : 0);
}

size_t rev_restore(aplug_handle h, char *preset, int32_t *vals, const char *text, size_t len)
{
    return aplug_text_restore(&rev_plugin_ops, &rev_msgs, "Default", preset, vals, text, len);
}

static const char *const model_labels[REV_NMODELS] = {"Small", "Medium", "Large"};
// Indexed by value in steps of 12.5; label_number computes the same numbers, so the two must
// change together.
static const char *const pan_labels[REV_NPANS] = {
    "-100% (L)",  "-87.5% (L)", "-75.0% (L)", "-62.5% (L)", "-50.0% (L)", "-37.5% (L)",
    "-25.0% (L)", "-12.5% (L)", "0% (Center)", "+12.5% (R)", "+25.0% (R)", "+37.5% (R)",
    "+50.0% (R)", "+62.5% (R)", "+75.0% (R)", "+87.5% (R)", "+100% (R)"};
static const char *const dist_labels[REV_NDISTS] = {"0% (Front)", "25% (Back)", "50% (Back)", "75% (Back)",
                                                    "100% (Back)"};

// The label table of a 128-value control, or null.
static const rev_label *labels_of(int32_t ctl)
{
    // Pan and distance also give null here, so callers must handle them separately.
    switch (ctl) {
    case REV_MIX:
    case REV_DEPTH:
        return rev_mix_label;
    case REV_DECAY:
        return rev_t60_label;
    case REV_HIFREQ:
        return rev_t60ratio_label;
    case REV_LOCUT:
        return rev_bypass_label;
    }
    return nullptr;
}

void rev_printval(int32_t ctl, int32_t val, char *text)
{
    const rev_label *l = labels_of(ctl);
    const char *s = nullptr;
    if (ctl == REV_BYPASS) {
        std::snprintf(text, APLUG_TEXTMAX, "%u", val ? 1u : 0u);
        return;
    }
    // Values out of range and unknown controls fall through to the plain number, so 7 would print
    // as "007".
    if (l && val >= 0 && val < 128)
        s = l[val].text;
    else if (ctl == REV_MODEL && val >= 0 && val < REV_NMODELS)
        s = model_labels[val];
    else if (ctl == REV_PAN && val >= 0 && val < REV_NPANS)
        s = pan_labels[val];
    else if (ctl == REV_DIST && val >= 0 && val < REV_NDISTS)
        s = dist_labels[val];
    if (s)
        std::snprintf(text, APLUG_TEXTMAX, "%s", s);
    else
        std::snprintf(text, APLUG_TEXTMAX, "%03d", val);
}

// Case and blanks ignored; a text that is a prefix of the name (or the other way round) matches.
static bool model_matches(const char *text, const char *name)
{
    for (;;) {
        while (*text && std::isspace((unsigned char)*text))
            text++;
        // Blank text matches every name, so rev_scanval then reports the first model, 0.
        if (!*text || !*name)
            return true;
        // Only text is lowered and stripped of blanks; name must already be lower case without
        // blanks. "M ed" matches "medium".
        if (std::tolower((unsigned char)*text) != *name)
            return false;
        text++;
        name++;
    }
}

static double label_number(int32_t ctl, int32_t v)
{
    // Value 3 gives (3 - 8) * 12.5 = -62.5, the number in its label.
    if (ctl == REV_PAN)
        return (v - 8) * 12.5;
    if (ctl == REV_DIST)
        return v * 25.0;
    // Needs a control that has a label table and a v within it; rev_scanval makes sure by
    // rejecting nvals 0 first.
    return labels_of(ctl)[v].num;
}

// Returns 1 and writes *val on success; on failure it returns 0 and leaves *val alone.
int rev_scanval(int32_t ctl, int32_t *val, const char *text)
{
    if (ctl == REV_BYPASS) {
        int v;
        if (std::sscanf(text, "%d", &v) != 1)
            return 0;
        *val = v ? 1 : 0;
        return 1;
    }
    if (ctl == REV_MODEL) {
        static const char *const names[REV_NMODELS] = {"small", "medium", "large"};
        for (int32_t v = 0; v < REV_NMODELS; v++)
            if (model_matches(text, names[v])) {
                *val = v;
                return 1;
            }
        return 0;
    }
    // A value's own text first: some are words ("Disabled"), not numbers.
    if (const rev_label *l = labels_of(ctl))
        for (int32_t v = 0; v < 128; v++)
            if (std::strcmp(l[v].text, text) == 0) {
                *val = v;
                return 1;
            }
    // 0 marks a control that has no numbers to compare with.
    int32_t nvals = ctl == REV_PAN ? REV_NPANS : ctl == REV_DIST ? REV_NDISTS : labels_of(ctl) ? 128 : 0;
    float x;
    // Reading stops after the number, so "+37.5% (R)" yields 37.5.
    if (nvals == 0 || std::sscanf(text, "%f", &x) != 1)
        return 0;
    int32_t best = 0;
    // The strict comparison keeps the lower value on a tie: a pan of 6.25 lies midway between
    // values 8 and 9 and gives 8. Numbers beyond the ends land on the end value, so a pan of 200
    // gives 16.
    for (int32_t v = 1; v < nvals; v++)
        if (std::fabs(label_number(ctl, v) - x) < std::fabs(label_number(ctl, best) - x))
            best = v;
    *val = best;
    return 1;
}
