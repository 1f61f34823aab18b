/*
 * Keeps one voice's parameters moving between samples: it starts the voice, runs its envelopes,
 * LFOs and glides, and releases and deletes it. Each moving part stores a start value, a length
 * and a slope, and puts its end into the voice's list of events; nothing is updated per sample
 * here. Handling an event sets up the next segment and usually queues another event. tone_adj then
 * evaluates everything at the time of the first pending event and derives the ramps of rate, gains
 * and filter coefficients that lead there. It therefore has to run again whenever the list or a
 * segment changes, and after a due event has been handled.
 */
#include "synth/tone.h"

#include <cstddef>
#include <cstring>

#include "rev/fx_tables.h"
#include "synth/synth_state.h"
#include "synth/tone_tables.h"
#include "utils/fatal.h"
#include "utils/log.h"
#include "utils/rnd.h"

#define NFILT 6
#define NLFOTYPES 6

// Masks A (previous input), B (first difference), C (second difference) by filter type.
static const int32_t filt_masks[NFILT][3] = {
    {-1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0, -1, 0}, {-1, 0, -1}, {-1, -1, -1},
};

// Sums and products are formed in 64 bits and saturate here, so an extreme patch or controller
// value sticks at the limit instead of wrapping to the opposite sign.
static int32_t clamp32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }
static int32_t *row(struct tone *t, int p) { return &t->pars[PARS_IDX(p, 0)]; }

// Events. A new event goes after those due at the same time.
static void hook_add(synth_state *s, tone *t, int32_t delay, int32_t type, int32_t par)
{
    // Delays are relative to the previous event. With events due at 10 and 15 (stored 10, 5),
    // adding one at 12 leaves 2 after the first step; it is stored as 2 and the event behind it
    // shrinks from 5 to 3.
    hook *h = (hook *)pool_new(&s->hooks);
    h->type = type;
    h->par = par;
    hook **link = &t->hooks;
    while (*link && delay >= (*link)->delay) {
        delay -= (*link)->delay;
        link = &(*link)->next;
    }
    if (*link)
        (*link)->delay -= delay;
    h->delay = delay;
    h->next = *link;
    *link = h;
}

// A voice has a single weight glide, so its parameter is ignored.
static bool hook_match(const hook *h, int32_t type, int32_t par)
{
    return h->type == type && (type == HOOK_WEIGHT || h->par == par);
}

// Samples from now to the pending event of (type, par), or -1.
static int32_t hook_when(const tone *t, int32_t type, int32_t par)
{
    int32_t when = 0;
    for (const hook *h = t->hooks; h; h = h->next) {
        when += h->delay;
        if (hook_match(h, type, par))
            return when;
    }
    return -1;
}

static void hook_remove(synth_state *s, tone *t, int32_t type, int32_t par)
{
    for (hook **link = &t->hooks; *link; link = &(*link)->next) {
        hook *h = *link;
        if (hook_match(h, type, par)) {
            *link = h->next;
            // The successor inherits the removed delay; otherwise it and everything behind it
            // would come due too early.
            if (h->next)
                h->next->delay += h->delay;
            pool_del(&s->hooks, h);
            return;
        }
    }
}

// Value at B samples from now of a ramp from start over len samples that ends at an event due in
// `when` samples.
static int32_t ramp_at(int32_t start, int32_t len, int32_t inc, int32_t when, int32_t B)
{
    // The segment began len - when samples ago. With len 100 and its end due in 30, B = 0 gives
    // start + 70 * inc, and B = 30 gives the end of the segment.
    return clamp32(start + (int64_t)(B - when + len) * inc);
}

static int32_t env_now(const tone *t, int p)
{
    const tone_env &e = t->env[p];
    // Without a pending event the envelope is holding, and val is its present level.
    int32_t when = hook_when(t, HOOK_ENV, p);
    return when < 0 ? e.val : ramp_at(e.val, e.len, e.inc, when, 0);
}

// One envelope segment from a to b over time; 0 when the segment is skipped (the envelope is at b).
static int env_seg(synth_state *s, tone *t, int p, int32_t a, int32_t b, fp20_t time)
{
    tone_env &e = t->env[p];
    e.len = 0;
    e.inc = 0;
    // A negative time skips the segment, and one above 127 holds the start level with no event, so
    // that only a release can move the envelope on, and only from the sustain stage.
    if (time < 0) {
        e.val = b;
        return 0;
    }
    e.val = a;
    if (time > 127 * FP20_ONE)
        return 1;  // held at a for ever
    e.len = tone_samples(time, s->rate);
    // The slope is truncated, so the ramp may stop just short of b. env_event starts the next
    // segment from the exact level in the parameter table, which keeps the error from adding up.
    e.inc = clamp32(((int64_t)b - a) / e.len);
    hook_add(s, t, e.len, HOOK_ENV, p);
    return 1;
}

// Starts the release of envelope p; 0 when it ends at once. Attack and decay always complete: the
// release then starts when the decay ends.
static int env_rel(synth_state *s, tone *t, int p)
{
    tone_env &e = t->env[p];
    // Nothing is lost by returning here: tone_rel has already set released, and env_event looks at
    // it when the decay ends.
    if (e.stage < ENV_SUSTAIN)
        return 1;
    const int32_t *r = row(t, p);
    // The release starts where the envelope stands, so it never jumps.
    int32_t start = env_now(t, p);
    // The level had to be read first, since env_now locates itself in the segment by this event.
    // Left in the list, the old event would end the release early.
    hook_remove(s, t, HOOK_ENV, p);
    e.stage = ENV_RELEASE;
    e.val = start;
    e.len = 0;
    e.inc = 0;
    fp20_t rt = r[COL_RTIME];
    if (rt > 127 * FP20_ONE)
        return 1;
    if (rt < 0)
        return 0;
    e.len = tone_samples(rt, s->rate);
    e.inc = clamp32(((int64_t)r[COL_RLEVEL] - start) / e.len);
    hook_add(s, t, e.len, HOOK_ENV, p);
    return 1;
}

// The end of a segment of envelope p; 0 when the voice has ended.
static int env_event(synth_state *s, tone *t, int p)
{
    tone_env &e = t->env[p];
    const int32_t *r = row(t, p);
    switch (e.stage) {
    case ENV_ATTACK:
        e.stage = ENV_DECAY;
        // A skipped segment queues no event, so control falls into the next stage at once;
        // otherwise the envelope would stop there.
        if (env_seg(s, t, p, r[COL_ALEVEL], r[COL_DLEVEL], r[COL_DTIME]))
            return 1;
        [[fallthrough]];
    case ENV_DECAY:
        e.stage = ENV_SUSTAIN;
        if (t->released) {
            e.val = r[COL_DLEVEL];
            e.len = e.inc = 0;
            // Only the volume envelope can end the voice; the others just stay at their last
            // level.
            return env_rel(s, t, p) || p != PAR_VOL;
        }
        if (env_seg(s, t, p, r[COL_DLEVEL], r[COL_SLEVEL], r[COL_STIME]))
            return 1;
        [[fallthrough]];
    case ENV_SUSTAIN:
        e.val = r[COL_SLEVEL];
        e.len = e.inc = 0;
        // When the volume sustain settles at the very level the release would lead to, a release
        // has nothing left to do, so the voice ends without waiting for note-off.
        return !(p == PAR_VOL && r[COL_SLEVEL] == r[COL_RLEVEL]);
    default:
        e.val = r[COL_RLEVEL];
        e.len = e.inc = 0;
        return p != PAR_VOL;
    }
}

static void env_start(synth_state *s, tone *t, int p)
{
    tone_env &e = t->env[p];
    const int32_t *r = row(t, p);
    e.stage = ENV_ATTACK;
    if (env_seg(s, t, p, r[COL_ILEVEL], r[COL_ALEVEL], r[COL_ATIME]))
        return;
    e.stage = ENV_DECAY;
    if (env_seg(s, t, p, r[COL_ALEVEL], r[COL_DLEVEL], r[COL_DTIME]))
        return;
    e.stage = ENV_SUSTAIN;
    // The result can be ignored: if this segment is skipped too, env_seg has already left the
    // envelope at the sustain level.
    env_seg(s, t, p, r[COL_DLEVEL], r[COL_SLEVEL], r[COL_STIME]);
}

// The next value (fp27) of LFO p; its step counter advances.
static int32_t lfo_next(tone *t, int p)
{
    // The counter moves on even for the random types, which do not read it. Type 1 gives a single
    // pulse on step 0 of each cycle.
    tone_lfo &l = t->lfo[p];
    int32_t c = l.counter;
    l.counter = (c + 1) % LFOTAB_LEN;
    switch (row(t, p)[COL_LFOTYPE]) {
    case 0:
        return lfo_sine[c];
    case 1:
        return c == 0 ? FP27_ONE : 0;
    case 2:
        return (int32_t)(rnd_next() >> 3) - FP27_ONE;
    case 3:
        return rnd_next() < (1u << 28) ? FP27_ONE : 0;
    case 4:
        return (rnd_next() >> 31) ? FP27_ONE : 0;
    case 5:
        return lfo_gauss[c];
    default:
        // check_layer refuses such a type before a voice starts.
        xfatal("tone_lfonext: bad lfo type");
    }
}

static void lfo_start(synth_state *s, tone *t, int p, int32_t tempo)
{
    tone_lfo &l = t->lfo[p];
    const int32_t *r = row(t, p);
    int32_t hz = rev_rates[s->rate];
    l.counter = 0;
    l.acc = 0;
    l.val = lfo_next(t, p);
    // Below one tick the period is a time of its own, never shorter than a twelfth of a second.
    // Dividing it over the table leaves a remainder: 4410 samples over 32 steps are 137 each with
    // 26 left over, which lfo_step spreads.
    if (r[COL_LFOTICKS] < 1) {
        int32_t period = tone_samples(r[COL_LFOTIME], s->rate);
        if (period < hz / 12)
            period = hz / 12;
        l.div = LFOTAB_LEN;
        l.sps = period / LFOTAB_LEN;
        l.rem = period % LFOTAB_LEN;
    } else {
        // Ticks are 24ths of a beat of tempo microseconds. At 48000 Hz, tempo 500000 and 24 ticks,
        // q is 12000000 and div is 500 * 32 = 16000, giving 750 samples per step, or 24000 for the
        // whole beat.
        l.div = (24000000 / hz) * LFOTAB_LEN;
        int64_t q = (int64_t)tempo * r[COL_LFOTICKS];
        l.sps = clamp32(q / l.div);
        l.rem = (int32_t)(q % l.div);
    }
    l.len = l.inc = 0;
    // A zero step length must not go further: it would divide by zero below and in lfo_step.
    if (l.sps < 1)
        return;  // stays at its first value
    l.len = l.sps;
    l.inc = clamp32(((int64_t)lfo_next(t, p) - l.val) / l.len);
    hook_add(s, t, l.len, HOOK_LFO, p);
}

static void lfo_step(synth_state *s, tone *t, int p)
{
    tone_lfo &l = t->lfo[p];
    // The step starts from where the ramp really ended, not from the table value, so the curve has
    // no jump and the next slope absorbs the rounding.
    l.val = clamp32(l.val + (int64_t)l.len * l.inc);
    l.len = l.sps;
    l.acc += l.rem;
    // One extra sample is added each time the remainders fill a whole div. With rem 26 and div 32,
    // acc runs 26, then 52, which lengthens that step and leaves 20.
    if (l.acc >= l.div) {
        l.acc -= l.div;
        l.len++;
    }
    l.inc = clamp32(((int64_t)lfo_next(t, p) - l.val) / l.len);
    hook_add(s, t, l.len, HOOK_LFO, p);
}

// Glides of a base (or of the weight) towards a new value over 100 ms.
static void glide_start(synth_state *s, tone *t, tone_glide &g, int32_t target, int32_t type, int32_t par)
{
    // cur stays at the start value during the glide; ramp_at derives the present value from it and
    // the pending event.
    g.count = rev_rates[s->rate] / 10;
    g.target = target;
    g.inc = clamp32(((int64_t)target - g.cur) / g.count);
    hook_add(s, t, g.count, type, par);
}

static void glide_end(synth_state *s, tone *t, tone_glide &g, int32_t want, int32_t type, int32_t par)
{
    // Landing exactly on the target removes the slope's rounding. If the wanted value changed
    // during the glide, a second glide starts from here.
    g.cur = g.target;
    g.inc = 0;
    g.count = 0;
    if (want != g.cur)
        glide_start(s, t, g, want, type, par);
}

// Everything a parameter sums to at one time.
struct tone_vals {
    int32_t glide[TONE_NPAR], env[TONE_NPAR], lfo[TONE_NPAR], weight;
};

// Parts without a pending event are constant and keep their stored value; the walk over the list
// replaces those in motion. B must not lie past the first event, because a ramp is only valid up
// to its own end.
static void values_at(const tone *t, int32_t B, tone_vals *v)
{
    for (int p = 0; p < TONE_NPAR; p++) {
        v->glide[p] = t->glide[p].cur;
        v->env[p] = t->env[p].val;
        v->lfo[p] = t->lfo[p].val;
    }
    v->weight = t->wglide.cur;
    int32_t when = 0;
    for (const hook *h = t->hooks; h; h = h->next) {
        when += h->delay;
        int p = h->par;
        switch (h->type) {
        case HOOK_ENV:
            v->env[p] = ramp_at(t->env[p].val, t->env[p].len, t->env[p].inc, when, B);
            break;
        case HOOK_LFO:
            v->lfo[p] = ramp_at(t->lfo[p].val, t->lfo[p].len, t->lfo[p].inc, when, B);
            break;
        case HOOK_GLIDE:
            v->glide[p] = ramp_at(t->glide[p].cur, t->glide[p].count, t->glide[p].inc, when, B);
            break;
        default:
            v->weight = ramp_at(t->wglide.cur, t->wglide.count, t->wglide.inc, when, B);
        }
    }
}

struct tone_targets {
    int32_t rate, left, right, F, Q;
};

static void targets(const synth_state *s, const tone *t, const tone_vals *v, tone_targets *o)
{
    const int32_t *P = t->pars;
    // The zone's own pitch is subtracted, so the read rate depends on the distance between the
    // wanted pitch and the recorded one.
    int64_t pitch = (int64_t)v->glide[PAR_PITCH] + v->env[PAR_PITCH] + pitchshift[s->rate] +
                    (((int64_t)v->lfo[PAR_PITCH] * P[PARS_IDX(PAR_PITCH, COL_LFO)]) >> 27) - t->zone->pitch;
    o->rate = tone_rate(clamp32(pitch));
    // The LFO is shifted down by one: at FP27_ONE it leaves the volume alone, and at 0 it takes
    // off the full depth.
    int64_t vol = (int64_t)v->glide[PAR_VOL] + v->env[PAR_VOL] +
                  ((((int64_t)v->lfo[PAR_VOL] - FP27_ONE) * P[PARS_IDX(PAR_VOL, COL_LFO)]) >> 27) - t->zone->vol;
    int64_t level = ((int64_t)synth_level(clamp32(vol)) * v->weight) >> 27;
    int64_t J = (int64_t)v->glide[PAR_PAN] + v->env[PAR_PAN] +
                (((int64_t)v->lfo[PAR_PAN] * P[PARS_IDX(PAR_PAN, COL_LFO)]) >> 27);
    // Pan is limited to 0 .. FP27_ONE so that neither gain turns negative. The split is linear: in
    // the middle each side gets half the level.
    J = J < 0 ? 0 : J > FP27_ONE ? FP27_ONE : J;
    o->left = (int32_t)(((FP27_ONE - J) * level) >> 27);
    o->right = (int32_t)((J * level) >> 27);
    // Type 0 uses fixed coefficients, so cutoff and resonance are not evaluated.
    if (t->filt == 0) {
        o->F = FP27_ONE;
        o->Q = 2 * FP27_ONE;
        return;
    }
    int64_t H = (int64_t)v->glide[PAR_CUT] + v->env[PAR_CUT] + pitchshift[s->rate] +
                (((int64_t)v->lfo[PAR_CUT] * P[PARS_IDX(PAR_CUT, COL_LFO)]) >> 27);
    // Type 4 ignores the base resonance but still follows its envelope and LFO. The LFO is shifted
    // up by one here, so its lowest value, -FP27_ONE, adds nothing.
    int64_t R = (int64_t)(t->filt == 4 ? 0 : v->glide[PAR_RES]) + v->env[PAR_RES] +
                ((((int64_t)v->lfo[PAR_RES] + FP27_ONE) * P[PARS_IDX(PAR_RES, COL_LFO)]) >> 27);
    filt_coef c = tone_filtcoef(clamp32(H), clamp32(R));
    o->F = c.F;
    o->Q = c.Q;
}

void tone_adj(synth_state *s, tone *t)
{
    tone_vals v;
    tone_targets o;
    // With nothing pending, no value will change by itself, so the exact values are set and the
    // ramps stopped.
    if (!t->hooks) {
        values_at(t, 0, &v);
        targets(s, t, &v, &o);
        t->rate = o.rate;
        t->left = o.left;
        t->right = o.right;
        t->F = o.F;
        t->Q = o.Q;
        t->rate_inc = t->left_inc = t->right_inc = t->F_inc = t->Q_inc = 0;
        return;
    }
    int32_t B = t->hooks->delay;
    if (B == 0)
        return;  // the due event is processed first
    values_at(t, B, &v);
    targets(s, t, &v, &o);
    // Slopes run from the value reached so far, not from a recomputed one, so a change of
    // parameters bends the ramp without a click, and earlier truncation is made good by the next
    // event.
    t->rate_inc = clamp32(((int64_t)o.rate - t->rate) / B);
    t->left_inc = clamp32(((int64_t)o.left - t->left) / B);
    t->right_inc = clamp32(((int64_t)o.right - t->right) / B);
    t->F_inc = clamp32(((int64_t)o.F - t->F) / B);
    t->Q_inc = clamp32(((int64_t)o.Q - t->Q) / B);
}

void tone_refresh(synth_state *s, tone *t)
{
    for (int p = 0; p < TONE_NPAR; p++) {
        int32_t base = t->pars[PARS_IDX(p, COL_BASE)];
        // The comparison is with the target, not the present value. A glide already under way is
        // left alone; glide_end picks up the newer base when it finishes, which also keeps to one
        // pending glide per parameter.
        if (base != t->glide[p].target && hook_when(t, HOOK_GLIDE, p) < 0)
            glide_start(s, t, t->glide[p], base, HOOK_GLIDE, p);
    }
    if (t->weight != t->wglide.target && hook_when(t, HOOK_WEIGHT, 0) < 0)
        glide_start(s, t, t->wglide, t->weight, HOOK_WEIGHT, 0);
    // A new glide may have become the first event or changed the values due there, so the ramps
    // are worked out again.
    tone_adj(s, t);
}

int tone_event(synth_state *s, tone *t, int32_t type, int32_t p)
{
    switch (type) {
    case HOOK_ENV:
        return env_event(s, t, p);
    case HOOK_LFO:
        lfo_step(s, t, p);
        return 1;
    case HOOK_GLIDE:
        glide_end(s, t, t->glide[p], t->pars[PARS_IDX(p, COL_BASE)], HOOK_GLIDE, p);
        return 1;
    default:
        glide_end(s, t, t->wglide, t->weight, HOOK_WEIGHT, 0);
        return 1;
    }
}

// The four shape points form a trapezoid over velocity. With points 10 and 20 at the rising edge,
// velocity 15 gives 5 * (FP27_ONE / 10), about half. Neither division can be by zero, because each
// is reached only with v between two differing points.
fp27_t tone_weight(const layer *l, int32_t v)
{
    const int32_t *sh = l->shape;
    if (v < sh[0])
        return 0;
    if (v < sh[1])
        return (v - sh[0]) * (FP27_ONE / (sh[1] - sh[0]));
    if (v <= sh[2])
        return FP27_ONE;
    if (v < sh[3])
        return (FP27_ONE / (sh[3] - sh[2])) * (sh[3] - v);
    return 0;
}

void layer_ctlpars(const layer *l, int32_t src, int32_t *pars, int32_t change)
{
    // The change is scaled so that 2^27 adds the whole amount: a full bend of 8192 times 2^14 does
    // so, and a change of 64 from a 7-bit source adds half. A key change already arrives in fp20.
    int64_t c = change;
    if (src == DEP_BEND)
        c *= 1 << 14;
    else if (src != DEP_KEY)
        c *= FP20_ONE;
    for (const dep_slot &d : l->dep)
        if (d.src == src && d.amount != 0 && d.dst >= 0 && d.dst < PAR_NROW * PAR_NCOL)
            pars[d.dst] = clamp32(pars[d.dst] + ((c * d.amount) >> 27));
}

// Refused before the voice takes anything from the pools.
static void check_layer(const layer *l)
{
    if (l->filt < 0 || l->filt >= NFILT)
        xfatal("tone_setfilt: wrong filter type");
    for (int p = 0; p < TONE_NPAR; p++) {
        int32_t type = l->pars[PARS_IDX(p, COL_LFOTYPE)];
        if (type < 0 || type >= NLFOTYPES)
            xfatal("tone_lfonext: bad lfo type");
    }
}

tone *tone_start(synth_state *s, synth_note *nt, int li, const wave *zone, fp20_t pitch, const synth_chan *ch)
{
    const patch *pt = nt->patch;
    const layer *l = &pt->layer[li];
    check_layer(l);
    tone *t = (tone *)pool_new(&s->tones);
    // Everything between the pool link and the kernel table is cleared, including the history, so
    // a reused record carries nothing over from its last voice.
    std::memset((char *)t + sizeof t->poolnext, 0, offsetof(tone, ktab) - sizeof t->poolnext);
    t->ktab.c = 0;
    t->zone = zone;
    t->lay = l;
    t->bus = l->output;
    std::memcpy(t->pars, l->pars, sizeof t->pars);
    int32_t *P = t->pars;
    // Channel volume, master volume and sends apply only on the main bus; voices on the effects
    // bus keep zero sends from the clearing above.
    if (t->bus == LAYER_OUT_MAIN) {
        P[PARS_IDX(PAR_VOL, COL_BASE)] = clamp32((int64_t)P[PARS_IDX(PAR_VOL, COL_BASE)] + synth_steps(ch->vol) +
                                                 (int64_t)s->master * FP20_ONE);
        t->rev = synth_level(synth_steps(ch->rev));
        t->cho = synth_level(synth_steps(ch->cho));
    }
    if (ch->program != PATCH_PERCUSSION)
        layer_ctlpars(l, DEP_KEY, P, pitch);
    // Controllers enter as distances from their neutral setting: velocity and expression from 127,
    // bend from 8192, pan from 64. At neutral they leave the patch's values unchanged.
    layer_ctlpars(l, DEP_VEL, P, nt->vel - 127);
    layer_ctlpars(l, DEP_CAT, P, ch->pressure);
    layer_ctlpars(l, DEP_BEND, P, ch->bend - 8192);
    layer_ctlpars(l, DEP_MOD, P, ch->mod);
    layer_ctlpars(l, DEP_EXPR, P, ch->expr - 127);
    P[PARS_IDX(PAR_PAN, COL_BASE)] = clamp32(P[PARS_IDX(PAR_PAN, COL_BASE)] + (int64_t)(ch->pan - 64) * FP20_ONE);
    t->weight = tone_weight(l, nt->vel);
    logx(3, "weight[%u] = {fp:%u,%d}", (unsigned)li, 27u, t->weight);
    t->filt = l->filt;
    t->ma = filt_masks[t->filt][0];
    t->mb = filt_masks[t->filt][1];
    t->mc = filt_masks[t->filt][2];
    // delay counts 24ths of a beat of tempo microseconds.
    t->delay = clamp32((int64_t)l->delay * pt->tempo / (24000000 / rev_rates[s->rate]));
    t->phase = FP22_ONE;  // the first output sample reads the first wave sample
    for (int p = 0; p < TONE_NPAR; p++)
        lfo_start(s, t, p, pt->tempo);
    for (int p = 0; p < TONE_NPAR; p++)
        env_start(s, t, p);
    // This must follow all the changes to the bases above. Starting with current and target equal
    // makes the voice begin at its settings instead of gliding to them.
    for (int p = 0; p < TONE_NPAR; p++)
        t->glide[p].cur = t->glide[p].target = P[PARS_IDX(p, COL_BASE)];
    t->wglide.cur = t->wglide.target = t->weight;
    tone_vals v;
    tone_targets o;
    // The present values have to be in place before tone_adj, which normally sets only slopes and
    // measures them from these.
    values_at(t, 0, &v);
    targets(s, t, &v, &o);
    t->rate = o.rate;
    t->left = o.left;
    t->right = o.right;
    t->F = o.F;
    t->Q = o.Q;
    tone_adj(s, t);
    logx(2, "%s: output = %u\n{pars:%p}", zone->data, (unsigned)t->bus, (const void *)t->pars);
    return t;
}

int tone_rel(synth_state *s, tone *t)
{
    // Set before any env_rel call, so that an envelope still in attack or decay starts its release
    // when that decay ends.
    t->released = 1;
    env_rel(s, t, PAR_PITCH);
    // If the volume ends at once the voice is over, and the remaining envelopes are not touched.
    if (!env_rel(s, t, PAR_VOL))
        return 0;
    env_rel(s, t, PAR_CUT);
    env_rel(s, t, PAR_RES);
    env_rel(s, t, PAR_PAN);
    tone_adj(s, t);
    return 1;
}

void tone_del(synth_state *s, tone *t)
{
    // The events go back first, since the list can only be reached through the voice's record.
    while (hook *h = t->hooks) {
        t->hooks = h->next;
        pool_del(&s->hooks, h);
    }
    logx(2, "%s: deleted", t->zone->data);
    pool_del(&s->tones, t);
}
