// The per-sample path of a voice: windowed-sinc resampling from the history, the state-variable
// filter and the gains into the four buses. Integer only; the buses and the filter saturate.
// The voice's running values live in locals for the block (the buses are int32 arrays the
// compiler would otherwise have to assume they overlap) and go back to the voice at its events.
#include "synth/synth_state.h"
#include "synth/tone.h"
#include "synth/tone_kernel.h"
#include "synth/tone_tables.h"
#include "utils/pool.h"

static inline int32_t sat32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }
static inline void mix(int32_t *bus, int64_t v) { *bus = sat32(*bus + v); }
// The filter's states stay far from the 64-bit limit whatever the input.
#define STATE_MAX (1LL << 58)
static inline int64_t bound(int64_t v) { return v > STATE_MAX ? STATE_MAX : v < -STATE_MAX ? -STATE_MAX : v; }

// Kernel step (fp27 taps) at a read rate: the kernel widens when the wave is read faster than
// one sample per output sample.
static inline int32_t kernel_step(int32_t rate)
{
    return rate < FP22_ONE ? FP27_ONE : (int32_t)((1LL << 49) / rate);
}

// Sum of the history from index 0 under the kernel from d on, one tap every c (d < c). A kernel
// of more than TONE_HIST taps (beyond 32 wave samples per output sample) goes round the history
// again: each round starts back at the newest sample.
static inline int64_t convolve(const int32_t *hist, int32_t d, int32_t c)
{
    if (c > KERNEL_END / TONE_HIST)
        return tone_kernel(hist, d, c, KERNEL_END);
    int64_t acc = 0;
    for (; d <= KERNEL_END; d += TONE_HIST * c) {
        const int32_t last = d + (TONE_HIST - 1) * c;
        acc += tone_kernel(hist, d, c, last < KERNEL_END ? last : KERNEL_END);
    }
    return acc;
}

// Stores the next k wave samples into the history, each one newest; 0 when a wave that does not
// loop runs out. Runs between loop points need no end test.
static inline int take_samples(const wave *z, int32_t *hist, int64_t *pos, int32_t *hidx, int32_t k)
{
    int64_t p = *pos;
    int32_t h = *hidx;
    while (k > 0) {
        if (p >= z->len) {
            if (z->loop <= 0)
                return 0;
            p -= z->loop;
        }
        const int32_t run = z->len - p < k ? (int32_t)(z->len - p) : k;
        for (int32_t m = 0; m < run; m++) {
            const int32_t j = (h - 1 - m) & (TONE_HIST - 1);
            hist[j] = hist[j + TONE_HIST] = z->samples[p + m] * 32;
        }
        h = (h - run) & (TONE_HIST - 1);
        p += run;
        k -= run;
    }
    *pos = p;
    *hidx = h;
    return 1;
}

// Runs the events due now; 0 when one of them ends the voice.
static int due_events(synth_state *s, tone *t)
{
    while (t->hooks && t->hooks->delay == 0) {
        hook *h = t->hooks;
        int32_t type = h->type, par = h->par;
        t->hooks = h->next;
        pool_del(&s->hooks, h);
        if (!tone_event(s, t, type, par))
            return 0;
        tone_adj(s, t);
    }
    return 1;
}

int tone_render(synth_state *s, tone *t, const tone_bus *bus, int32_t n, tone_shared *record,
                const tone_shared *reuse)
{
    if (record)
        for (int32_t j = 0; j < n; j++)
            record[j].taken = -1;
    if (t->delay >= n) {
        t->delay -= n;
        return 1;
    }
    int32_t i = t->delay;
    t->delay = 0;
    const wave *zone = t->zone;
    int32_t *b0 = bus->out[0], *b1 = bus->out[1], *b2 = bus->out[2], *b3 = bus->out[3];
    int32_t *hist = t->hist;
    const int32_t rev = t->rev, cho = t->cho, ma = t->ma, mb = t->mb, mc = t->mc;
    // With the filter off (F = 1.0, Q = 2.0, mask A only) the recursion below is exactly a delay
    // of three samples with gain 128 and needs none of its products: g' = g + h,
    // h' = e x 2^27 - g', e' = e + f, f' = x - e'. Its states stay far inside every bound.
    const int off = t->filt == 0;
    int64_t pos = t->pos, taken = t->taken;
    int32_t phase = t->phase, hidx = t->hidx;
    int32_t fe = t->fe, ff = t->ff;
    int64_t fg = t->fg, fh = t->fh;
    int32_t rate = t->rate, rate_inc = t->rate_inc, left = t->left, left_inc = t->left_inc;
    int32_t right = t->right, right_inc = t->right_inc, F = t->F, F_inc = t->F_inc, Q = t->Q, Q_inc = t->Q_inc;
    int32_t due = t->hooks ? t->hooks->delay : -1;  // samples to the first event; -1 none
    int32_t c_rate = rate, c = kernel_step(rate);
    int ended = 0;
    for (; i < n; i++) {
        // The whole wave samples the phase has passed (it never goes below 0).
        if (phase >= FP22_ONE) {
            if (!take_samples(zone, hist, &pos, &hidx, phase >> 22)) {
                ended = 1;
                break;
            }
            taken += phase >> 22;
            phase &= FP22_ONE - 1;
        }
        if (due == 0) {
            t->hooks->delay = 0;
            t->rate = rate, t->left = left, t->right = right, t->F = F, t->Q = Q;
            if (!due_events(s, t)) {
                ended = 1;
                break;
            }
            rate = t->rate, rate_inc = t->rate_inc, left = t->left, left_inc = t->left_inc;
            right = t->right, right_inc = t->right_inc, F = t->F, F_inc = t->F_inc, Q = t->Q, Q_inc = t->Q_inc;
            due = t->hooks ? t->hooks->delay : -1;
        }

        if (rate != c_rate) {
            c_rate = rate;
            c = kernel_step(rate);
        }
        int64_t x;
        if (reuse && reuse[i].taken == taken && reuse[i].phase == phase && reuse[i].c == c) {
            x = reuse[i].x;
        } else {
            const int64_t acc = convolve(hist + hidx, (int32_t)(((int64_t)c * phase) >> 22), c);
            x = ((int64_t)c * (acc >> 27)) >> 27;
        }
        if (record)
            record[i] = {taken, phase, c, x};

        // Filter: the masks pick the low-pass, high-pass, band-pass, notch or peak response.
        const int64_t e = fe, f = ff;
        int64_t g;
        if (off) {
            g = fg + fh;
            fh = e * FP27_ONE - g;
            fe = (int32_t)(e + f);
            ff = (int32_t)(x - fe);
            fg = g;
        } else {
            const int64_t E = x - (e + f);
            const int64_t inner = ((int64_t)F * ((e & ma) - (fg >> 27)) - (int64_t)Q * (fh >> 27)) >> 27;
            const int64_t h = fh + ((E - f) & mc) * FP27_ONE + (int64_t)F * ((f & mb) + inner);
            g = fg + fh;
            fe = sat32(e + f);
            ff = sat32(E);
            fg = bound(g);
            fh = bound(h);
        }
        const int64_t y = sat32(g >> 20);

        const int64_t m = (left * y) >> 27, r = (right * y) >> 27;
        mix(&b0[i], m);
        mix(&b1[i], r);
        if (rev)
            mix(&b2[i], (rev * (m + r)) >> 27);
        if (cho)
            mix(&b3[i], (cho * (m + r)) >> 27);

        rate += rate_inc;
        phase += rate;
        left += left_inc;
        right += right_inc;
        F += F_inc;
        Q += Q_inc;
        if (due > 0)
            due--;
    }
    t->pos = pos;
    t->taken = taken;
    t->phase = phase;
    t->hidx = hidx;
    t->fe = fe, t->ff = ff, t->fg = fg, t->fh = fh;
    if (ended)
        return 0;
    t->rate = rate, t->left = left, t->right = right, t->F = F, t->Q = Q;
    if (t->hooks)
        t->hooks->delay = due;
    return 1;
}
