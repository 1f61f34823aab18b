// Block rendering: every voice into its bus set, then the saturation with its sends, the reverb
// and the chorus into the stereo output; an effect whose input and state are silent is skipped, and
// one whose state only holds what cannot be heard is emptied.
// Blocks longer than the effects' buffers go in chunks.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "synth/synth_state.h"
#include "utils/fatal.h"
#include "utils/pool.h"

static inline int32_t sat32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }
static inline void mix(int32_t *bus, int64_t v) { *bus = sat32(*bus + v); }

static void fx_clear(fx_instance *f, int32_t n)
{
    for (int i = 0; i < f->nin; i++)
        std::memset(f->in[i], 0, sizeof(int32_t) * n);
    for (int i = 0; i < f->nout; i++)
        std::memset(f->out[i], 0, sizeof(int32_t) * n);
}

// Two voices of one wave resample alike from the chunk's start on while they stand at the same
// point of it at the same read rate and start delay; only then does the record pay.
static int alike(const tone *a, const tone *b)
{
    return a->zone == b->zone && a->taken == b->taken && a->phase == b->phase && a->rate == b->rate &&
           a->delay == b->delay;
}

// The first voice another voice of the note resamples alike, when the chunk is short enough for
// the shared record.
static const tone *share_lead(const synth_note *nt, int32_t n)
{
    if (n > SYNTH_SHAREMAX)
        return nullptr;
    for (int k = 0; k < PATCH_NLAYER; k++)
        for (int m = k + 1; nt->voice[k] && m < PATCH_NLAYER; m++)
            if (nt->voice[m] && alike(nt->voice[m], nt->voice[k]))
                return nt->voice[k];
    return nullptr;
}

int synth_note_render(synth_state *s, synth_note *nt, const tone_bus *main_bus, const tone_bus *fx_bus, int32_t n)
{
    const tone *lead = share_lead(nt, n);
    int follows[PATCH_NLAYER] = {};  // taken before the lead moves on
    for (int k = 0; lead && k < PATCH_NLAYER; k++)
        follows[k] = nt->voice[k] && nt->voice[k] != lead && alike(nt->voice[k], lead);
    int alive = 0;
    for (int k = 0; k < PATCH_NLAYER; k++) {
        tone *&t = nt->voice[k];
        if (!t)
            continue;
        const tone_bus *b = t->bus == LAYER_OUT_MAIN ? main_bus : t->bus == LAYER_OUT_FX ? fx_bus : nullptr;
        if (!b)
            xfatal("synth_run: bad bus number");
        tone_shared *record = t == lead ? s->share : nullptr;
        const tone_shared *reuse = follows[k] ? s->share : nullptr;
        if (tone_render(s, t, b, n, record, reuse)) {
            alive = 1;
        } else {
            tone_del(s, t);
            t = nullptr;
        }
    }
    return alive;
}

void synth_voices_render(synth_state *s, const tone_bus *main_bus, const tone_bus *fx_bus, int32_t n)
{
    for (synth_chan &ch : s->chan)
        for (synth_note **link = &ch.notes; *link;) {
            if (synth_note_render(s, *link, main_bus, fx_bus, n))
                link = &(*link)->next;
            else
                synth_note_kill(s, link);
        }
}

static void render_voices(synth_state *s, int32_t *left, int32_t *right, int32_t n)
{
    fx_instance *sat = s->fx[FX_SAT], *rev = s->fx[FX_REV], *cho = s->fx[FX_CHO];
    const tone_bus main_bus = {{left, right, rev->in[0], cho->in[0]}};
    const tone_bus fx_bus = {{sat->in[0], sat->in[0], rev->in[0], cho->in[0]}};
    synth_voices_render(s, &main_bus, &fx_bus, n);
}

// Whether the effect skips these n frames: their input is silent and its state would give only
// zeros, which idle has moved over them.
static int skip(fx_instance *f, int32_t n)
{
    int32_t any = 0;
    for (int32_t i = 0; i < n; i++)
        any |= f->in[0][i];
    if (any) {
        f->fresh = 0;
        f->zeros = 0;
        return 0;
    }
    const int empty = f->fresh || (f->quiet_after >= 0 && f->zeros >= f->quiet_after);
    f->zeros = f->zeros > INT32_MAX - n ? INT32_MAX : f->zeros + n;
    return empty && f->idle(f->h, n);
}

// After the effect ran over n frames: counts them quiet when its input was silent (skip counted
// them in zeros) and its outputs stayed below the quiet level; once held long enough, its reset
// empties it and it is skipped from the next frames on, as after a start.
static void fade_out(fx_instance *f, int32_t n)
{
    if (f->quiet_hold <= 0)
        return;
    int64_t peak = 0;
    for (int k = 0; k < f->nout && f->zeros > 0; k++)
        for (int32_t i = 0; i < n; i++)
            peak = std::max(peak, std::abs((int64_t)f->out[k][i]));
    f->quiet = f->zeros > 0 && peak < FX_QUIET_LEVEL ? f->quiet + n : 0;
    if (f->quiet < f->quiet_hold)
        return;
    f->ops->reset(f->h);
    f->fresh = 1;
    f->quiet = 0;
}

// A mono send bus through a stereo effect: its first output feeds the left, its second the right.
static void run_send(fx_instance *f, int32_t *left, int32_t *right, int32_t n)
{
    if (skip(f, n))
        return;
    int32_t *in[APLUG_MAXBUF] = {f->in[0], f->in[0]};
    f->ops->run(f->h, in, f->out, n);
    fade_out(f, n);
    int32_t *r = f->nout > 1 ? f->out[1] : f->out[0];
    for (int32_t i = 0; i < n; i++) {
        mix(&left[i], f->out[0][i]);
        mix(&right[i], r[i]);
    }
}

// The saturation into the stereo output and, at its own levels, the sends.
static void run_sat(synth_state *s, int32_t *left, int32_t *right, int32_t n)
{
    fx_instance *sat = s->fx[FX_SAT], *rev = s->fx[FX_REV], *cho = s->fx[FX_CHO];
    sat->ops->run(sat->h, sat->in, sat->out, n);
    fade_out(sat, n);
    for (int32_t i = 0; i < n; i++) {
        int64_t v = ((int64_t)sat->vol_gain * sat->out[0][i]) >> 27;
        mix(&left[i], v);
        mix(&right[i], v);
        mix(&rev->in[0][i], ((int64_t)sat->rev_gain * v) >> 27);
        mix(&cho->in[0][i], ((int64_t)sat->cho_gain * v) >> 27);
    }
}

static void run_chunk(synth_state *s, int32_t *left, int32_t *right, int32_t n)
{
    for (fx_instance *f : s->fx)
        fx_clear(f, n);
    render_voices(s, left, right, n);
    fx_instance *sat = s->fx[FX_SAT], *rev = s->fx[FX_REV], *cho = s->fx[FX_CHO];
    if (!skip(sat, n))
        run_sat(s, left, right, n);
    run_send(rev, left, right, n);
    run_send(cho, left, right, n);
}

void synth_run(aplug_handle h, int32_t **, int32_t **out, int32_t n)
{
    synth_state *s = (synth_state *)h;
    if (!s || !out || n <= 0 || s->blksz <= 0 || aplug_failed())
        return;
    aplug_protect([&] {
        for (int32_t off = 0; off < n; off += s->blksz) {
            int32_t len = n - off < s->blksz ? n - off : s->blksz;
            run_chunk(s, out[0] + off, out[1] + off, len);
        }
    });
}
