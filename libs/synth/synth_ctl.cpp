/*
 * Lays the synthesizer's own controls and those of its hosted effects out as one flat index range,
 * own controls first, then each effect's block in table order. The block sizes are asked of the
 * effects on each call, so the total in synth_info and the lookup in synth_fx_ctl agree. The
 * values of control 0 number only the patches present in conf_patches, without gaps, so their
 * count and meaning change with the loaded bank.
 */
#include <cstdio>
#include <cstring>

#include "synth/patch.h"
#include "synth/synth.h"

// The order fixes the control numbering, and synth_onctl also uses the position found here as an
// index into the instance's fx array, so the two orders must match.
const struct synth_fx_entry synth_fx_table[SYNTH_NFX] = {
    {&sat_plugin_ops, "sat", "sat_"},
    {&rev_plugin_ops, "rev", "rev_"},
    {&chorus_plugin_ops, "cho", "cho_"},
};

struct own_ctl {
    const char *name;
    int32_t type, nvals, defval;
};

static const own_ctl own_ctls[SYNTH_NOWNCTL] = {
    {"patch", APLUG_CTL_SELECT, 0, 0},  // nvals from the bank
    {"volume", APLUG_CTL_INT, 128, 127},
    {"pan", APLUG_CTL_INT, 128, 64},
    {"reverb", APLUG_CTL_INT, 128, 64},
    {"chorus", APLUG_CTL_INT, 128, 64},
};

static int32_t fx_nctl(const aplug_ops *ops)
{
    aplug_info info;
    memset(&info, 0, sizeof info);
    ops->info(&info);
    return info.nctl;
}

// Walks the blocks, subtracting each size until the rest falls inside one. With blocks of 4 and 6
// controls, index SYNTH_NOWNCTL + 5 leaves 1 after the first block and gives effect 1, control 1.
// On -1, *fxctl is not written.
int synth_fx_ctl(int32_t ctl, int32_t *fxctl)
{
    int32_t j = ctl - SYNTH_NOWNCTL;
    if (j < 0)
        return -1;
    for (int fx = 0; fx < SYNTH_NFX; fx++) {
        int32_t n = fx_nctl(synth_fx_table[fx].ops);
        if (j < n) {
            *fxctl = j;
            return fx;
        }
        j -= n;
    }
    return -1;
}

int32_t synth_patch_nvals(void)
{
    // Starts at one for the percussion entry, which is selectable even with an empty bank.
    int32_t n = 1;
    for (int p = 0; p < PATCH_PERCUSSION; p++)
        n += conf_patches[p] != nullptr;
    return n;
}

// With only patches 0 and 2 loaded, values 0, 1, 2 give programs 0, 2 and PATCH_PERCUSSION, and 3
// gives -1. The countdown steps only on loaded patches.
int32_t synth_patch_program(int32_t val)
{
    if (val < 0)
        return -1;
    for (int p = 0; p < PATCH_PERCUSSION; p++)
        if (conf_patches[p] && val-- == 0)
            return p;
    return val == 0 ? PATCH_PERCUSSION : -1;
}

void synth_info(struct aplug_info *info)
{
    memset(info, 0, sizeof *info);
    info->nout = 2;
    info->nctl = SYNTH_NOWNCTL;
    for (const synth_fx_entry &fx : synth_fx_table)
        info->nctl += fx_nctl(fx.ops);
    info->preset = "default";
}

void synth_ctlinfo(int32_t ctl, struct aplug_ctlinfo *ci)
{
    ci->label[0] = 0;
    if (ctl >= 0 && ctl < SYNTH_NOWNCTL) {
        const own_ctl &c = own_ctls[ctl];
        ci->type = c.type;
        ci->zero = 0;
        ci->nvals = ctl == 0 ? synth_patch_nvals() : c.nvals;
        ci->defval = c.defval;
        snprintf(ci->name, sizeof ci->name, "%s", c.name);
        return;
    }
    synth_fx_ctlinfo(ctl, ci);
}

// For an index no effect owns, only the label is cleared; the other fields keep what the caller
// put there, so a caller that tests nvals must zero the structure first.
void synth_fx_ctlinfo(int32_t ctl, struct aplug_ctlinfo *ci)
{
    ci->label[0] = 0;
    int32_t fxctl;
    int fx = synth_fx_ctl(ctl, &fxctl);
    if (fx < 0)
        return;
    aplug_ctlinfo own;
    memset(&own, 0, sizeof own);
    synth_fx_table[fx].ops->ctlinfo(fxctl, &own);
    ci->type = own.type;
    ci->zero = own.zero;
    ci->nvals = own.nvals;
    ci->defval = own.defval;
    // The synthesizer mixes the reverb fully wet into its send bus.
    if (synth_fx_table[fx].ops == &rev_plugin_ops && strcmp(own.name, "mix") == 0)
        ci->defval = 127;
    snprintf(ci->name, sizeof ci->name, "%s%.*s", synth_fx_table[fx].prefix, APLUG_TEXTMAX - 1, own.name);
}

void synth_selinfo(int32_t ctl, int32_t val, char *text)
{
    text[0] = 0;
    if (ctl == 0) {
        int32_t prog = synth_patch_program(val);
        if (prog == PATCH_PERCUSSION)
            snprintf(text, APLUG_TEXTMAX, "Percussions");
        else if (prog >= 0)
            snprintf(text, APLUG_TEXTMAX, "%s", conf_patches[prog]->name);
        return;
    }
    int32_t fxctl;
    int fx = synth_fx_ctl(ctl, &fxctl);
    // An effect may have no selinfo; the text then stays empty.
    if (fx >= 0 && synth_fx_table[fx].ops->selinfo)
        synth_fx_table[fx].ops->selinfo(fxctl, val, text);
}
