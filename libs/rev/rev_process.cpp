// The reverb's block: the updates marked since the last block, then the frames.
#include "rev/rev.h"

#include <initializer_list>

#include "utils/fatal.h"
#include "utils/fixed.h"
#include "utils/log.h"

static const int32_t ONE = 1 << 27;

static inline int32_t mul27(int64_t a, int64_t b) { return (int32_t)((a * b) >> 27); }
// Saturated forms for the frame loop, where a loud send must clip rather than wrap; below full scale
// they give the same samples as the plain ones.
static inline int32_t mul27_sat(int64_t a, int64_t b) { return fp_sat32((a * b) >> 27); }
// One step of a one-pole low-pass: y moves toward x by the coefficient c.
static inline int32_t toward(int32_t y, int32_t x, int32_t c) { return fp_sat32(y + (((int64_t)x - y) * c >> 27)); }

int32_t rev_t60func(int32_t x)
{
    int32_t i = (int32_t)(((int64_t)x + 111848106) >> 20);
    if (x < -111848106) {
        logx(1, "rev_t60func: %d: negative index", i);
        return 0;
    }
    if (x >= 22369622) {
        logx(1, "rev_t60func: %d + %d: index too large", 128, i - 128);
        return 127;
    }
    return i;
}

// Linear interpolation in a 129-point curve by an fp27 position; 1.0 itself reads the last point
// (the interpolation would read one past it).
static int32_t curve_at(const int32_t *curve, int32_t x)
{
    if (x <= 0)
        return curve[0];
    int32_t i = x >> 20;
    if (i >= 128)
        return curve[128];
    return curve[i] + (int32_t)(((int64_t)(curve[i + 1] - curve[i]) * (x & 0xFFFFF)) >> 20);
}

int32_t rev_compl(int32_t x) { return curve_at(rev_amp_compl, x); }

void rev_mix_weights(rev_state *r)
{
    int32_t a = rev_mix_amp[r->ctl[REV_MIX]], e = rev_mix_amp[r->ctl[REV_DEPTH]];
    int32_t d = r->set[REV_SET_DISTCORR];
    int32_t c = ONE - mul27(ONE - d, a);
    r->dir = mul27(rev_compl(a), c);
    r->ref = mul27(rev_compl(r->dir), rev_compl(e));
    r->dif = mul27(rev_compl(r->dir), e);
    int32_t tot = mul27(r->dir, r->dir) + mul27(r->ref, r->ref) + mul27(r->dif, r->dif);
    logx(2, "rev: dir = {fp:%u,%d}, ref = {fp:%u,%d}, dif = {fp:%u,%d}, tot = {fp:%u,%d}: dist_corr: {fp:%u,%d} -> {fp:%u,%d}",
         27u, r->dir, 27u, r->ref, 27u, r->dif, 27u, tot, 27u, d, 27u, c);
}

// The sum of squared gains (fp27) in units of 2^-10 indexes the normalisation table; a sum of
// 1.0 or more would fall past its end.
static int32_t dif_norm(int64_t sum)
{
    int64_t j = (sum + (1 << 16)) >> 17;
    if (j < 0)
        j = 0;
    if (j > 1023)
        j = 1023;
    return rev_dif_norm[j];
}

static void update_delays(rev_state *r)
{
    int m = r->ctl[REV_MODEL];
    for (int k = 0; k < REV_NLINES; k++)
        for (int b = 0; b < 2; b++)
            r->line[k][b].delay.target = rev_delaypars[m][16 * b + k][1 + r->rate];
    r->xfade.target = ONE;
}

static void update_decay(rev_state *r)
{
    int m = r->ctl[REV_MODEL];
    int32_t dlog = rev_t60_tlog[r->ctl[REV_DECAY]];
    bool bright = r->ctl[REV_HIFREQ] == 127;
    int32_t hlog = rev_t60ratio_tlog[r->ctl[REV_HIFREQ]];
    int64_t sum[2] = {0, 0};
    for (int k = 0; k < REV_NLINES; k++)
        for (int b = 0; b < 2; b++) {
            rev_buf &buf = r->line[k][b];
            int32_t llog = rev_delaypars[m][16 * b + k][0];
            int32_t g = rev_amp[rev_t60func(llog - dlog)];
            buf.gain.target = k % 2 == 0 ? -g : g;
            sum[b] += mul27(g, g);
            buf.coef = bright ? ONE : rev_lpf[r->rate][rev_t60func(hlog + llog - dlog)];
        }
    r->norm[0] = dif_norm(sum[0]);
    r->norm[1] = dif_norm(sum[1]);
}

static void update_refdamp(rev_state *r)
{
    if (r->ctl[REV_HIFREQ] == 127) {
        r->refcoef = ONE;
        return;
    }
    int32_t x = rev_t60ratio_tlog[r->ctl[REV_HIFREQ]] + r->set[REV_SET_DAMP] - rev_t60_tlog[r->ctl[REV_DECAY]];
    r->refcoef = rev_lpf[r->rate][rev_t60func(x)];
}

static void update_refs(rev_state *r)
{
    int32_t level = curve_at(r->set + REV_SET_CURVE, r->ref), level2 = mul27(level, level);
    for (int t = 0; t < REV_NTAPS; t++) {
        const int32_t *g = r->set + REV_SET_TAPS + 6 * t + 2;
        int32_t f = t == 0 ? ONE : t <= 6 ? level : level2;
        for (int k = 0; k < 4; k++)
            r->tap[t].g[k].target = t == 0 ? g[k] : mul27(g[k], f);
    }
}

static void update_taps(rev_state *r)
{
    int64_t fs = rev_rates[r->rate];
    for (int t = 0; t < REV_NTAPS; t++)
        for (int e = 0; e < 2; e++)
            r->tap[t].d[e].target = (int32_t)((fs * r->set[REV_SET_TAPS + 6 * t + e]) >> 27);
    rev_delay *d = r->tap[0].d;  // the direct sound is never delayed
    if (d[1].target >= 1)
        d[1].target = 0;
    else if (d[0].target > 0)
        d[0].target = 0;
    r->xfade.target = ONE;
}

static void apply_updates(rev_state *r)
{
    unsigned m = r->marks;
    r->marks = 0;
    if (m & REV_UPD_DELAYS)
        update_delays(r);
    if (m & REV_UPD_DECAY)
        update_decay(r);
    if (m & REV_UPD_REFDAMP)
        update_refdamp(r);
    if (m & (REV_UPD_REFS | REV_UPD_NETOUT | REV_UPD_DIRECT))
        rev_mix_weights(r);
    if (m & REV_UPD_REFS)
        update_refs(r);
    if (m & REV_UPD_TAPS)
        update_taps(r);
    if (m & REV_UPD_NETOUT) {
        r->netl.target = (int32_t)(((int64_t)r->dif * r->norm[0]) >> 17);
        r->netr.target = (int32_t)(((int64_t)r->dif * r->norm[1]) >> 17);
    }
    if (m & REV_UPD_DIRECT)
        r->direct.target = r->dir;
    if (m & REV_UPD_RESET)
        rev_reset(r);
}

// ---- ramps ----
static inline void period(rev_ramp &v, int32_t p)
{
    v.cur = v.next;
    v.next = v.target;
    v.step = (v.next - v.cur) / p;
}
static inline void period(rev_delay &d)
{
    d.use = d.fade;
    d.fade = d.target;
}

static void start_period(rev_state *r)
{
    int32_t p = rev_rates[r->rate] / 16;
    for (auto &l : r->line)
        for (rev_buf &b : l) {
            period(b.gain, p);
            period(b.delay);
        }
    for (rev_tap &t : r->tap) {
        for (rev_ramp &g : t.g)
            period(g, p);
        for (rev_delay &d : t.d)
            period(d);
    }
    for (rev_ramp *v : {&r->wet, &r->dry, &r->netl, &r->netr, &r->direct})
        period(*v, p);
    r->xfade.cur = 0;
    r->xfade.step = r->xfade.target / p;
    r->xfade.target = 0;
    r->count = p;
}

// A read at a delay that may be changing: crossfaded from the delay in use to the one fading in.
// The reads walk some 130 buffers a sample a frame, more streams than the processor follows on its
// own while the voices fill the caches: each fetches the line it will read 16 frames on.
static inline int32_t read_at(const int32_t *buf, int32_t len, int32_t pos, const rev_delay &d, int32_t xf)
{
    int32_t i = pos - d.use, j = pos - d.fade;
    if (i < 0)
        i += len;
    if (j < 0)
        j += len;
    __builtin_prefetch((const void *)((uintptr_t)(buf + i) + 64));
    int32_t x = buf[i], y = buf[j];
    return fp_sat32((int64_t)x + mul27(xf, y) - mul27(xf, x));
}

static inline int32_t tap_side(const rev_state *r, int pair, const rev_tap &t, int ear, int32_t xf)
{
    const rev_delay &d = t.d[ear];
    int32_t m = read_at(r->pair[pair][0], r->pairlen, r->pairpos, d, xf);
    int32_t s = read_at(r->pair[pair][1], r->pairlen, r->pairpos, d, xf);
    return fp_sat32((int64_t)mul27(t.g[ear].cur, m) + mul27(t.g[2 + ear].cur, s));
}

// The network's feedback matrix: bmp's rows are Walsh functions up to sign (row j's sign at line k is
// sign x (-1)^popcount(index & k)), so every row's sum comes out of one fast transform, exact in 64
// bits like the sums it replaces.
struct walsh_row {
    int index, sign;
};
static const struct walsh_rows {
    walsh_row row[REV_NLINES];
    walsh_rows()
    {
        for (int j = 0; j < REV_NLINES; j++) {
            row[j].sign = bmp[j] & 1 ? 1 : -1;
            row[j].index = 0;
            for (int b = 1; b < REV_NLINES; b *= 2)
                if ((bmp[j] >> b & 1) != (bmp[j] & 1))
                    row[j].index |= b;
        }
    }
} walsh;

static inline void walsh16(int64_t *x)
{
    for (int h = 1; h < REV_NLINES; h *= 2)
        for (int i = 0; i < REV_NLINES; i += 2 * h)
            for (int k = i; k < i + h; k++) {
                const int64_t p = x[k], q = x[k + h];
                x[k] = p + q;
                x[k + h] = p - q;
            }
}

// Frames f0 .. f1 - 1 of one ramp period. Without RAMP nothing ramps and no delay crossfades (the
// steady state): the same sums, with no crossfade reads and no ramp steps.
template <bool RAMP> static void frames(rev_state *r, int32_t **in, int32_t **out, int32_t f0, int32_t f1)
{
    const int32_t invsqrt2 = 94906265;
    for (int32_t f = f0; f < f1; f++) {
        int32_t a = in[0][f], b = in[1][f];
        const int32_t xf = RAMP ? r->xfade.cur : 0;
        int32_t pos = r->pairpos;

        // Early sound: direct path, then the two orders of reflections, each through one more
        // low-pass.
        int32_t mid = mul27_sat((int64_t)a + b, invsqrt2), side = mul27_sat((int64_t)a - b, invsqrt2);
        r->pair[0][0][pos] = mid;
        r->pair[0][1][pos] = side;
        int32_t dl = tap_side(r, 0, r->tap[0], 0, xf), dr = tap_side(r, 0, r->tap[0], 1, xf);
        r->m1 = toward(r->m1, mid, r->refcoef);
        r->s1 = toward(r->s1, side, r->refcoef);
        r->pair[1][0][pos] = r->m1;
        r->pair[1][1][pos] = r->s1;
        r->m2 = toward(r->m2, r->m1, r->refcoef);
        r->s2 = toward(r->s2, r->s1, r->refcoef);
        r->pair[2][0][pos] = r->m2;
        r->pair[2][1][pos] = r->s2;
        int64_t refl = 0, refr = 0;
        for (int t = 1; t < REV_NTAPS; t++) {
            int pair = t <= 6 ? 1 : 2;
            refl += tap_side(r, pair, r->tap[t], 0, xf);
            refr += tap_side(r, pair, r->tap[t], 1, xf);
        }
        if (++r->pairpos == r->pairlen)
            r->pairpos = 0;

        // Late sound: read, damp and weigh every buffer; lines 8-15 cross sides.
        int32_t u[REV_NLINES], v[REV_NLINES];
        int64_t suml = 0, sumr = 0;
        for (int k = 0; k < REV_NLINES; k++) {
            for (rev_buf &bf : r->line[k]) {
                int32_t x = read_at(bf.buf, bf.len, bf.pos, bf.delay, xf);
                bf.lp = toward(bf.lp, x, bf.coef);
                bf.out = mul27(bf.gain.cur, bf.lp);
            }
            int32_t o0 = r->line[k][0].out, o1 = r->line[k][1].out;
            u[k] = k < 8 ? o0 : o1;
            v[k] = k < 8 ? o1 : o0;
            suml += u[k];
            sumr += v[k];
        }
        int64_t wu[REV_NLINES], wv[REV_NLINES];
        for (int k = 0; k < REV_NLINES; k++)
            wu[k] = u[k], wv[k] = v[k];
        walsh16(wu);
        walsh16(wv);
        for (int j = 0; j < REV_NLINES; j++) {
            const walsh_row &w = walsh.row[j];
            for (int e = 0; e < 2; e++) {
                rev_buf &bf = r->line[j][e];
                bf.buf[bf.pos] = fp_sat32((e ? b : a) + w.sign * (e ? wv : wu)[w.index]);
                if (++bf.pos == bf.len)
                    bf.pos = 0;
                if (RAMP)
                    bf.gain.cur += bf.gain.step;
            }
        }

        // Wet mix, then the crossover that hands the lows back to the dry signal.
        int32_t wl = fp_sat32(refl + mul27_sat(r->netl.cur, suml) + mul27(r->direct.cur, dl));
        int32_t wr = fp_sat32(refr + mul27_sat(r->netr.cur, sumr) + mul27(r->direct.cur, dr));
        r->xl = fp_sat32((int64_t)toward(r->xl, a, r->xcoef) + wl - r->prevl);
        r->xr = fp_sat32((int64_t)toward(r->xr, b, r->xcoef) + wr - r->prevr);
        r->prevl = wl;
        r->prevr = wr;
        out[0][f] = fp_sat32((int64_t)mul27(r->dry.cur, a) + mul27(r->wet.cur, r->xl));
        out[1][f] = fp_sat32((int64_t)mul27(r->dry.cur, b) + mul27(r->wet.cur, r->xr));

        if (RAMP) {
            for (rev_tap &t : r->tap)
                for (rev_ramp &g : t.g)
                    g.cur += g.step;
            for (rev_ramp *p : {&r->wet, &r->dry, &r->netl, &r->netr, &r->direct})
                p->cur += p->step;
            r->xfade.cur += r->xfade.step;
        }
    }
}

// Whether the period holds still: no ramp moves and no delay crossfades.
static bool steady(const rev_state *r)
{
    if (r->xfade.cur != 0 || r->xfade.step != 0)
        return false;
    for (const auto &l : r->line)
        for (const rev_buf &b : l)
            if (b.gain.step != 0)
                return false;
    for (const rev_tap &t : r->tap)
        for (const rev_ramp &g : t.g)
            if (g.step != 0)
                return false;
    for (const rev_ramp *p : {&r->wet, &r->dry, &r->netl, &r->netr, &r->direct})
        if (p->step != 0)
            return false;
    return true;
}

void rev_process(aplug_handle h, int32_t **in, int32_t **out, int32_t n)
{
    rev_state *r = (rev_state *)h;
    if (!r || !r->pair[0][0] || aplug_failed())
        return;
    if (r->marks)
        apply_updates(r);
    for (int32_t f = 0; f < n;) {
        if (r->count == 0)
            start_period(r);
        const int32_t k = n - f < r->count ? n - f : r->count;
        if (steady(r))
            frames<false>(r, in, out, f, f + k);
        else
            frames<true>(r, in, out, f, f + k);
        r->count -= k;
        f += k;
    }
}

static inline void ramp_by(rev_ramp &v, int32_t k) { v.cur = (int32_t)(v.cur + (int64_t)v.step * k); }
static inline void advance(int32_t &pos, int32_t len, int32_t k) { pos = (int32_t)((pos + (int64_t)k) % len); }

int rev_idle(aplug_handle h, int32_t n)
{
    rev_state *r = (rev_state *)h;
    if (!r || !r->pair[0][0] || aplug_failed())
        return 0;
    if (r->marks)
        apply_updates(r);
    while (n > 0) {
        if (r->count == 0)
            start_period(r);
        const int32_t k = n < r->count ? n : r->count;
        advance(r->pairpos, r->pairlen, k);
        for (auto &l : r->line)
            for (rev_buf &b : l) {
                advance(b.pos, b.len, k);
                ramp_by(b.gain, k);
            }
        for (rev_tap &t : r->tap)
            for (rev_ramp &g : t.g)
                ramp_by(g, k);
        for (rev_ramp *p : {&r->wet, &r->dry, &r->netl, &r->netr, &r->direct, &r->xfade})
            ramp_by(*p, k);
        r->count -= k;
        n -= k;
    }
    return 1;
}
