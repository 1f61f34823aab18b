// The per-sample path of a voice: windowed-sinc resampling from the history, the state-variable
// filter and the gains; then the gained samples go into the four buses in one pass per bus.
// Integer only; the buses and the filter saturate. The voice's running values live in locals for
// the block (the buses are int32 arrays the compiler would otherwise have to assume they overlap)
// and go back to the voice at its events. The loop is compiled for each instruction set of the
// kernel, with its kernel inlined.
#include "synth/synth_state.h"
#include "synth/tone.h"
#include "synth/tone_kernel_impl.h"
#include "synth/tone_tables.h"
#include "utils/pool.h"

static inline int32_t sat32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }
// The filter's states stay far from the 64-bit limit whatever the input.
#define STATE_MAX (1LL << 58)
static inline int64_t bound(int64_t v) { return v > STATE_MAX ? STATE_MAX : v < -STATE_MAX ? -STATE_MAX : v; }

#define PIECE 128  // samples a voice computes before it adds them into the buses

// Kernel step (fp27 taps) at a read rate: the kernel widens when the wave is read faster than
// one sample per output sample.
static inline int32_t kernel_step(int32_t rate)
{
    return rate < FP22_ONE ? FP27_ONE : (int32_t)((1LL << 49) / rate);
}

// Each version's kernel and its per-step constants.
template <int ISA> struct version {
    typedef kconst_plain consts;
    static int64_t kernel(const int32_t *hist, int32_t d, int32_t c, int32_t last, const consts &k)
    {
        return kernel_plain(hist, d, c, last, k);
    }
};
#ifdef TONE_X86
template <> struct version<TONE_AVX2> {
    typedef kconst_avx2 consts;
    TARGET_AVX2 static int64_t kernel(const int32_t *hist, int32_t d, int32_t c, int32_t last, const consts &k)
    {
        return kernel_avx2(hist, d, c, last, k);
    }
};
template <> struct version<TONE_AVX512> {
    typedef kconst_avx512 consts;
    TARGET_AVX512 static int64_t kernel(const int32_t *hist, int32_t d, int32_t c, int32_t last, const consts &k)
    {
        return kernel_avx512(hist, d, c, last, k);
    }
};
#endif

// Sum of the history from index 0 under the kernel from d on, one tap every c (d < c). At unity
// step the 8 taps lie evenly over the table. A kernel of more than TONE_HIST taps (beyond 32 wave
// samples per output sample) goes round the history again: each round starts back at the newest
// sample.
template <int ISA>
static inline int64_t convolve(const int32_t *hist, int32_t d, int32_t c, const typename version<ISA>::consts &k,
                               const tone_ktab *tab)
{
#ifdef TONE_X86
    if constexpr (ISA == TONE_AVX512) {
        if (c == FP27_ONE)
            return unity_avx512(hist, d);
        if (tab)
            return table_avx512(hist, d, tab);
    }
    if constexpr (ISA == TONE_AVX2) {
        if (c == FP27_ONE)
            return unity_avx2(hist, d);
        if (tab)
            return table_avx2(hist, d, tab);
    }
#endif
    if (c > KERNEL_END / TONE_HIST)
        return version<ISA>::kernel(hist, d, c, KERNEL_END, k);
    int64_t acc = 0;
    for (; d <= KERNEL_END; d += TONE_HIST * c) {
        const int32_t last = d + (TONE_HIST - 1) * c;
        acc += version<ISA>::kernel(hist, d, c, last < KERNEL_END ? last : KERNEL_END, k);
    }
    return acc;
}

// Wave samples x 32 into both copies of the ring, each one below the one before it.
static inline void write_down(int32_t *__restrict lo, int32_t *__restrict hi, const int16_t *__restrict src,
                              int32_t n)
{
    for (int32_t j = 0; j < n; j++) {
        const int32_t v = src[n - 1 - j] * 32;
        lo[j] = v;
        hi[j] = v;
    }
}

// Writes the wave's next samples ahead of the history, up to TONE_HIST of them below hidx (where
// the ring holds only samples older than any the kernel reads), each one newer; stops where a
// wave that does not loop runs out. Runs between loop points need no end test; a run that goes
// round the ring goes in two pieces.
static void write_ahead(const wave *z, int32_t *hist, int64_t *pos, int32_t hidx, int32_t *ahead)
{
    int64_t p = *pos;
    int32_t a = *ahead;
    while (a < TONE_HIST) {
        if (p >= z->len) {
            if (z->loop <= 0)
                break;
            p -= z->loop;
        }
        const int32_t run = z->len - p < TONE_HIST - a ? (int32_t)(z->len - p) : TONE_HIST - a;
        const int16_t *src = z->samples + p;
        const int32_t top = ((hidx - a - 1) & (TONE_RING - 1)) + 1;  // above the first entry written
        const int32_t first = run < top ? run : top;
        write_down(hist + top - first, hist + TONE_RING + top - first, src, first);
        if (run > first)
            write_down(hist + TONE_RING - (run - first), hist + 2 * TONE_RING - (run - first), src + first, run - first);
        a += run;
        p += run;
    }
    *pos = p;
    *ahead = a;
}

// Takes the next k wave samples into the history, each one newest; 0 when a wave that does not
// loop runs out.
static inline int take_samples(const wave *z, int32_t *hist, int64_t *pos, int32_t *hidx, int32_t *ahead, int32_t k)
{
    if (*ahead < k) {
        write_ahead(z, hist, pos, *hidx, ahead);
        if (*ahead < k)
            return 0;
    }
    *hidx = (*hidx - k) & (TONE_RING - 1);
    *ahead -= k;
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

// The table of a step c in the table's range, where a voice has one: its own, else any other
// voice's that is still made for c (a table depends on its step alone), so the voices of a chord
// at one pitch ratio read one copy.
static inline unsigned table_slot(int32_t c) { return ((uint32_t)c * 2654435761u) >> 29; }
static_assert(TONE_NKTABS == 8, "table_slot picks one of 8");
static inline const tone_ktab *table_of(const synth_state *s, const tone *t, int32_t c)
{
    if (t->ktab.c == c)
        return &t->ktab;
    const tone_ktab *k = s->ktabs[table_slot(c)];
    return k && k->c == c ? k : nullptr;
}

// The table at a block's start, for the vector versions. A voice makes its own for a step that
// stays put where there is none: the one the last block ended with, with no read-rate ramp (bends
// and vibratos move it every block and keep the gathers).
static_assert(KERNEL_END / TONE_HIST < KTAB_MIN_C, "a table's step resamples in one round");
template <int ISA>
static inline const tone_ktab *table_at_start(synth_state *s, tone *t, int32_t c, int32_t rate_inc)
{
    if (ISA == TONE_PORTABLE || c >= FP27_ONE || c < KTAB_MIN_C)
        return nullptr;
    if (const tone_ktab *k = table_of(s, t, c))
        return k;
    if (rate_inc != 0 || c != t->kstep)
        return nullptr;
    tone_ktab_make(&t->ktab, c);
    s->ktabs[table_slot(c)] = &t->ktab;
    return &t->ktab;
}

// A piece of gained samples into the buses, bus by bus in the order the per-sample mixing took; a
// bus may be another's buffer, which sees the same sums sample by sample.
static inline void mix_into(int32_t *__restrict b, const int64_t *__restrict v, int32_t n)
{
    for (int32_t i = 0; i < n; i++)
        b[i] = sat32(b[i] + v[i]);
}

static inline void send_into(int32_t *__restrict b, const int64_t *__restrict m, const int64_t *__restrict r,
                             int64_t g, int32_t n)
{
    for (int32_t i = 0; i < n; i++)
        b[i] = sat32(b[i] + ((g * (m[i] + r[i])) >> 27));
}

static inline void mix_piece(const tone_bus *bus, int32_t from, int32_t to, const int64_t *m, const int64_t *r,
                             int32_t rev, int32_t cho)
{
    mix_into(bus->out[0] + from, m, to - from);
    mix_into(bus->out[1] + from, r, to - from);
    if (rev)
        send_into(bus->out[2] + from, m, r, rev, to - from);
    if (cho)
        send_into(bus->out[3] + from, m, r, cho, to - from);
}

// What a voice's resampling moves over a block, kept apart from the filter and the gains so that
// a run of samples holds it in registers.
struct resampler {
    const wave *zone;
    int32_t *hist;
    int64_t pos, taken;
    int32_t phase, hidx, ahead;
    int32_t rate, rate_inc;
    int32_t c_rate, c;  // the kernel step and the read rate it was made for
    const tone_ktab *tab;
};

// The whole wave samples the phase has passed (it never goes below 0); false when a wave that does
// not loop runs out.
static inline bool take(resampler &r)
{
    if (r.phase >= FP22_ONE) {
        if (!take_samples(r.zone, r.hist, &r.pos, &r.hidx, &r.ahead, r.phase >> 22))
            return false;
        r.taken += r.phase >> 22;
        r.phase &= FP22_ONE - 1;
    }
    return true;
}

// Resamples samples i .. stop - 1 into x (from x[0]), sample i's wave samples already taken, with
// no event among them; returns where it stopped: stop, or the sample for which the wave ran out.
template <int ISA, bool SHARED>
static inline int32_t resample(const synth_state *s, const tone *t, resampler &v, int32_t i, int32_t stop,
                               int64_t *x, tone_shared *record, const tone_shared *reuse)
{
    resampler r = v;
    typename version<ISA>::consts kc(r.c);
    for (;;) {
        if (r.rate != r.c_rate) {
            r.c_rate = r.rate;
            r.c = kernel_step(r.rate);
            kc = typename version<ISA>::consts(r.c);
            r.tab = ISA == TONE_PORTABLE ? nullptr : table_of(s, t, r.c);
        }
        int64_t y;
        if (SHARED && reuse && reuse[i].taken == r.taken && reuse[i].phase == r.phase && reuse[i].c == r.c) {
            y = reuse[i].x;
        } else {
            const int64_t acc =
                convolve<ISA>(r.hist + r.hidx, (int32_t)(((int64_t)r.c * r.phase) >> 22), r.c, kc, r.tab);
            y = ((int64_t)r.c * (acc >> 27)) >> 27;
        }
        if (SHARED && record)
            record[i] = {r.taken, r.phase, r.c, y};
        *x++ = y;
        r.rate += r.rate_inc;
        r.phase += r.rate;
        if (++i == stop || !take(r))
            break;
    }
    v = r;
    return i;
}

// Each version's resampling loop as a function of its own, compiled for its instruction set.
#define RESAMPLE_FN(isa, attrs)                                                                          \
    template <bool SHARED> struct resample_fn<isa, SHARED> {                                              \
        attrs __attribute__((noinline)) static int32_t run(const synth_state *s, const tone *t,           \
                                                           resampler &v, int32_t i, int32_t stop,          \
                                                           int64_t *x, tone_shared *record,                \
                                                           const tone_shared *reuse)                       \
        {                                                                                                 \
            return resample<isa, SHARED>(s, t, v, i, stop, x, record, reuse);                             \
        }                                                                                                 \
    };
template <int ISA, bool SHARED> struct resample_fn;
RESAMPLE_FN(TONE_PORTABLE, )
#ifdef TONE_X86
RESAMPLE_FN(TONE_AVX2, TARGET_AVX2 __attribute__((flatten)))
RESAMPLE_FN(TONE_AVX512, TARGET_AVX512 __attribute__((flatten)))
#endif
#undef RESAMPLE_FN

// The loop of one version, for the filter off or on, with or without shared resampling (each
// case keeps only the values it needs in registers).
template <int ISA, bool OFF, bool SHARED>
static inline int render(synth_state *s, tone *t, const tone_bus *bus, int32_t n, tone_shared *record,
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
    const int32_t rev = t->rev, cho = t->cho, ma = t->ma, mb = t->mb, mc = t->mc;
    // With the filter off (F = 1.0, Q = 2.0, mask A only) the recursion below is exactly a delay
    // of three samples with gain 128 and needs none of its products: g' = g + h,
    // h' = e x 2^27 - g', e' = e + f, f' = x - e'. Its states stay far inside every bound.
    const bool off = OFF;
    resampler rs = {t->zone, t->hist, t->pos, t->taken, t->phase, t->hidx, t->ahead, t->rate, t->rate_inc,
                    t->rate, kernel_step(t->rate), nullptr};
    rs.tab = table_at_start<ISA>(s, t, rs.c, rs.rate_inc);
    int32_t fe = t->fe, ff = t->ff;
    int64_t fg = t->fg, fh = t->fh;
    int32_t left = t->left, left_inc = t->left_inc;
    int32_t right = t->right, right_inc = t->right_inc, F = t->F, F_inc = t->F_inc, Q = t->Q, Q_inc = t->Q_inc;
    // With the filter off its coefficients only ramp on: they catch up where the voice's values are
    // stored, from sample fq_from on (wrapping as the per-sample steps do).
    int32_t fq_from = i;
    auto catch_up = [&](int32_t at) {
        if (OFF) {
            F = (int32_t)((uint32_t)F + (uint32_t)F_inc * (uint32_t)(at - fq_from));
            Q = (int32_t)((uint32_t)Q + (uint32_t)Q_inc * (uint32_t)(at - fq_from));
        }
    };
    int32_t due = t->hooks ? t->hooks->delay : -1;  // samples to the first event; -1 none
    int ended = 0;
    int64_t xv[PIECE], mv[PIECE], rv[PIECE];  // the resampled and gained samples of the piece from `from` on
    int32_t from = i;
    // Runs of samples with no event inside (one may fall at a run's first sample), each resampled
    // first and then filtered and gained, so that each pass keeps its own values in registers.
    while (i < n && !ended) {
        if (i - from == PIECE) {
            mix_piece(bus, from, i, mv, rv, rev, cho);
            from = i;
        }
        const int32_t start = i;
        if (!take(rs)) {
            ended = 1;
            break;
        }
        if (due == 0) {
            t->hooks->delay = 0;
            catch_up(i);
            t->rate = rs.rate, t->left = left, t->right = right, t->F = F, t->Q = Q;
            if (!due_events(s, t)) {
                ended = 1;
                break;
            }
            rs.rate = t->rate, rs.rate_inc = t->rate_inc, left = t->left, left_inc = t->left_inc;
            right = t->right, right_inc = t->right_inc, F = t->F, F_inc = t->F_inc, Q = t->Q, Q_inc = t->Q_inc;
            fq_from = i;
            due = t->hooks ? t->hooks->delay : -1;
        }
        int32_t stop = from + PIECE < n ? from + PIECE : n;
        if (due > 0 && start + due < stop)
            stop = start + due;
        i = resample_fn<ISA, SHARED>::run(s, t, rs, i, stop, xv + (i - from), record, reuse);
        ended = i < stop;
        if (due > 0)
            due -= i - start;

        auto gain = [&](int32_t k, int64_t y) {
            mv[k] = (left * y) >> 27;
            rv[k] = (right * y) >> 27;
            left += left_inc;
            right += right_inc;
        };
        // With the filter off the recursion runs over a run's first four samples only: past them g
        // is e x 2^27 and e the input two samples before (in 32 bits), so each sample is the input
        // three samples before x 128, and the states at the end follow from the last four inputs.
        int32_t k = start - from;
        const int32_t end = i - from, lead = OFF && k + 4 < end ? k + 4 : end;
        for (; k < lead; k++) {
            // Filter: the masks pick the low-pass, high-pass, band-pass, notch or peak response.
            const int64_t x = xv[k], e = fe, f = ff;
            int64_t g;
            if constexpr (off) {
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
            gain(k, sat32(g >> 20));
            if (!OFF) {
                F += F_inc;
                Q += Q_inc;
            }
        }
        if (OFF && k < end) {
            for (; k < end; k++)
                gain(k, sat32((int64_t)(int32_t)xv[k - 3] * 128));
            fe = (int32_t)xv[end - 2];
            ff = (int32_t)(xv[end - 1] - fe);
            fg = (int64_t)(int32_t)xv[end - 4] * FP27_ONE;
            fh = (int64_t)(int32_t)xv[end - 3] * FP27_ONE - fg;
        }
    }
    mix_piece(bus, from, i, mv, rv, rev, cho);
    t->pos = rs.pos;
    t->taken = rs.taken;
    t->phase = rs.phase;
    t->hidx = rs.hidx;
    t->kstep = rs.c;
    t->ahead = rs.ahead;
    t->fe = fe, t->ff = ff, t->fg = fg, t->fh = fh;
    if (ended)
        return 0;
    catch_up(i);
    t->rate = rs.rate, t->left = left, t->right = right, t->F = F, t->Q = Q;
    if (t->hooks)
        t->hooks->delay = due;
    return 1;
}

template <int ISA>
static inline int render_any(synth_state *s, tone *t, const tone_bus *bus, int32_t n, tone_shared *record,
                             const tone_shared *reuse)
{
    if (record || reuse)
        return t->filt == 0 ? render<ISA, true, true>(s, t, bus, n, record, reuse)
                            : render<ISA, false, true>(s, t, bus, n, record, reuse);
    return t->filt == 0 ? render<ISA, true, false>(s, t, bus, n, record, reuse)
                        : render<ISA, false, false>(s, t, bus, n, record, reuse);
}

static int render_portable(synth_state *s, tone *t, const tone_bus *bus, int32_t n, tone_shared *record,
                           const tone_shared *reuse)
{
    return render_any<TONE_PORTABLE>(s, t, bus, n, record, reuse);
}

#ifdef TONE_X86
TARGET_AVX2 __attribute__((flatten)) static int render_avx2(synth_state *s, tone *t, const tone_bus *bus, int32_t n,
                                                            tone_shared *record, const tone_shared *reuse)
{
    return render_any<TONE_AVX2>(s, t, bus, n, record, reuse);
}

TARGET_AVX512 __attribute__((flatten)) static int render_avx512(synth_state *s, tone *t, const tone_bus *bus,
                                                                int32_t n, tone_shared *record, const tone_shared *reuse)
{
    return render_any<TONE_AVX512>(s, t, bus, n, record, reuse);
}
#endif

int tone_render(synth_state *s, tone *t, const tone_bus *bus, int32_t n, tone_shared *record, const tone_shared *reuse)
{
#ifdef TONE_X86
    if (tone_isa == TONE_AVX512)
        return render_avx512(s, t, bus, n, record, reuse);
    if (tone_isa == TONE_AVX2)
        return render_avx2(s, t, bus, n, record, reuse);
#endif
    return render_portable(s, t, bus, n, record, reuse);
}
