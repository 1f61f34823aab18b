/*
 * Adds the synthesizer's own conversions, such as {midiev:%p}, to the snfmt formatter. Each
 * callback reads its arguments in the order of the pattern it is registered under, prints within
 * the given size and returns a length. The conversions nest: pars prints five mods rows and each
 * row prints its cells through fp, so the inner ones must be registered whenever an outer one is
 * used.
 */
#include "synth/synth_fmt.h"

#include <cstdio>

#include "synth/conf_lex.h"
#include "synth/patch.h"
#include "utils/numtext.h"
#include "utils/snfmt.h"

// A room-aware cursor for conversions that print in several steps.
#define PUT(n, out, size, ...) ((n) += snprintf((n) < (size) ? (out) + (n) : nullptr, (n) < (size) ? (size) - (n) : 0, __VA_ARGS__))

// Status and data bytes of a channel message; program change and channel pressure have one.
static size_t fmt_midiev(char *out, size_t size, const snfmt_arg *a)
{
    const unsigned char *m = (const unsigned char *)a[0].p;
    size_t n = 0;
    PUT(n, out, size, "0x%02x 0x%02x", m[0], m[1]);
    // The mask drops the channel and the lowest bit of the message type: 0xC5 and 0xD5 both give
    // 0xC0 and end after two bytes, while 0x95 gives 0x80 and prints a third.
    if ((m[0] & 0xE0) != 0xC0)
        PUT(n, out, size, " 0x%02x", m[2]);
    return n;
}

static size_t fmt_sysex(char *out, size_t size, const snfmt_arg *a)
{
    const unsigned char *m = (const unsigned char *)a[0].p;
    size_t n = 0;
    for (unsigned i = 0; i < (unsigned)a[1].u; i++)
        PUT(n, out, size, i ? " 0x%x" : "0x%x", m[i]);
    // Once the buffer is full PUT writes nothing but goes on adding, so this is the length the
    // whole text needs.
    return n;
}

static size_t fmt_fp(char *out, size_t size, const snfmt_arg *a) { return snfmt_fp(out, size, a); }

// One row of a layer's parameter matrix.
static size_t fmt_mods(char *out, size_t size, const snfmt_arg *a)
{
    // Points at the first column of one row; the 20 before each value is its number of fraction
    // bits.
    const int32_t *r = (const int32_t *)a[0].p;
    return snfmt(out, size,
                 "base = {fp:%u,%d} env = [{fp:%u,%d} {fp:%u,%d} {fp:%u,%d} {fp:%u,%d} {fp:%u,%d} {fp:%u,%d} "
                 "{fp:%u,%d} {fp:%u,%d} {fp:%u,%d}]lfo = [{fp:%u,%d} {fp:%u,%d}]",
                 20u, r[COL_BASE], 20u, r[COL_ILEVEL], 20u, r[COL_ATIME], 20u, r[COL_ALEVEL], 20u, r[COL_DTIME],
                 20u, r[COL_DLEVEL], 20u, r[COL_STIME], 20u, r[COL_SLEVEL], 20u, r[COL_RTIME], 20u, r[COL_RLEVEL],
                 20u, r[COL_LFO], 20u, r[COL_LFOTIME]);
}

static size_t fmt_pars(char *out, size_t size, const snfmt_arg *a)
{
    const int32_t *p = (const int32_t *)a[0].p;
    return snfmt(out, size, "pitch: {mods:%p}\nvol    {mods:%p}\ncut    {mods:%p}\nres    {mods:%p}\npan    {mods:%p}",
                 p + PARS_IDX(PAR_PITCH, 0), p + PARS_IDX(PAR_VOL, 0), p + PARS_IDX(PAR_CUT, 0),
                 p + PARS_IDX(PAR_RES, 0), p + PARS_IDX(PAR_PAN, 0));
}

void synth_fmt_register(void)
{
    snfmt_addfunc("midiev:%p", fmt_midiev);
    snfmt_addfunc("sysex:%p,%u", fmt_sysex);
    snfmt_addfunc("fp:%u,%d", fmt_fp);
    snfmt_addfunc("mods:%p", fmt_mods);
    snfmt_addfunc("pars:%p", fmt_pars);
    snfmt_addfunc("indent:%u", snfmt_indent);
    snfmt_addfunc("tok:%u,%u", snfmt_tok);
}

// Removes by function, in the reverse order of registration, so pars goes before mods and mods
// before fp, and no conversion outlasts one it prints with.
void synth_fmt_unregister(void)
{
    snfmt_rmfunc(snfmt_tok);
    snfmt_rmfunc(snfmt_indent);
    snfmt_rmfunc(fmt_pars);
    snfmt_rmfunc(fmt_mods);
    snfmt_rmfunc(fmt_fp);
    snfmt_rmfunc(fmt_sysex);
    snfmt_rmfunc(fmt_midiev);
}
