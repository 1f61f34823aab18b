// The per-sample path of a voice: windowed-sinc resampling from the history, the state-variable
// filter and the gains into the four buses. Integer only; the buses and the filter saturate.
#include "synth/synth_state.h"
#include "synth/tone.h"
#include "synth/tone_tables.h"
#include "utils/pool.h"

static inline int32_t sat32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }
static inline void mix(int32_t *bus, int64_t v) { *bus = sat32(*bus + v); }
// The filter's states stay far from the 64-bit limit whatever the input.
#define STATE_MAX (1LL << 58)
static inline int64_t bound(int64_t v) { return v > STATE_MAX ? STATE_MAX : v < -STATE_MAX ? -STATE_MAX : v; }

#define KERNEL_END ((1 << 30) - 1)  // 8 taps of 2^27

// Sum of the history under the kernel from d on, one tap every c (both fp27 taps, d < c); the
// kernel is interpolated between its table positions. d + c stays below 2^31.
static inline int64_t convolve(const int32_t *hist, int32_t k, int32_t d, int32_t c)
{
    int64_t acc = 0;
    for (; d <= KERNEL_END; d += c, k = (k + 1) & (TONE_HIST - 1)) {
        const int32_t *e = resamppair[d >> 21];
        const int64_t kv = e[0] + (((int64_t)(d & ((1 << 21) - 1)) * e[1]) >> 21);
        acc += kv * hist[k];
    }
    return acc;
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

int tone_render(synth_state *s, tone *t, const tone_bus *bus, int32_t n)
{
    if (t->delay >= n) {
        t->delay -= n;
        return 1;
    }
    int32_t i = t->delay;
    t->delay = 0;
    const int16_t *smp = t->zone->samples;
    const int64_t len = t->zone->len;
    const int32_t loop = t->zone->loop;
    int32_t *b0 = bus->out[0], *b1 = bus->out[1], *b2 = bus->out[2], *b3 = bus->out[3];
    for (; i < n; i++) {
        while (t->phase >= FP22_ONE) {
            if (t->pos >= len) {
                if (loop <= 0)
                    return 0;
                t->pos -= loop;
            }
            t->hidx = (t->hidx - 1) & (TONE_HIST - 1);
            t->hist[t->hidx] = smp[t->pos++] * 32;
            t->phase -= FP22_ONE;
        }
        if (t->hooks && t->hooks->delay == 0 && !due_events(s, t))
            return 0;

        // Resampling: the kernel widens when the wave is read faster than one sample per sample.
        const int32_t c = t->rate < FP22_ONE ? FP27_ONE : (int32_t)((1LL << 49) / t->rate);
        const int64_t acc = convolve(t->hist, t->hidx, (int32_t)(((int64_t)c * t->phase) >> 22), c);
        const int64_t x = ((int64_t)c * (acc >> 27)) >> 27;

        // Filter: the masks pick the low-pass, high-pass, band-pass, notch or peak response.
        const int64_t e = t->fe, f = t->ff;
        const int64_t E = x - (e + f);
        const int64_t inner = ((int64_t)t->F * ((e & t->ma) - (t->fg >> 27)) - (int64_t)t->Q * (t->fh >> 27)) >> 27;
        const int64_t h = t->fh + ((E - f) & t->mc) * FP27_ONE + (int64_t)t->F * ((f & t->mb) + inner);
        const int64_t g = t->fg + t->fh;
        t->fe = sat32(e + f);
        t->ff = sat32(E);
        t->fg = bound(g);
        t->fh = bound(h);
        const int64_t y = sat32(g >> 20);

        const int64_t m = (t->left * y) >> 27, r = (t->right * y) >> 27;
        mix(&b0[i], m);
        mix(&b1[i], r);
        mix(&b2[i], (t->rev * (m + r)) >> 27);
        mix(&b3[i], (t->cho * (m + r)) >> 27);

        t->rate += t->rate_inc;
        t->phase += t->rate;
        t->left += t->left_inc;
        t->right += t->right_inc;
        t->F += t->F_inc;
        t->Q += t->Q_inc;
        if (t->hooks)
            t->hooks->delay--;
    }
    return 1;
}
