// A voice ("tone"): one wave zone of one patch layer for one note. Its five parameters (pitch,
// volume, cutoff, resonance, pan) are each a gliding base, a five-stage envelope and a 32-step
// LFO. Envelopes and LFOs move only at events kept in a time-ordered list; between events the
// renderer follows per-sample linear ramps of the read rate, the two gains and the two filter
// coefficients, computed so that they reach the exact values due at the next event.
#pragma once
#include <cstdint>

#include "synth/patch.h"
#include "synth/tone_kernel.h"
#include "synth/wave.h"
#include "utils/fixed.h"

#define TONE_HIST 256            // resampling history, a power of two
#define TONE_RING (2 * TONE_HIST)  // its ring, which also holds the wave samples written ahead
#define TONE_NPAR PAR_NROW

// Event types.
#define HOOK_ENV 0
#define HOOK_LFO 1
#define HOOK_GLIDE 2
#define HOOK_WEIGHT 3
// At most one pending event per type and parameter, and one weight glide.
#define TONE_MAXHOOKS (3 * TONE_NPAR + 1)

struct hook {
    struct hook *next;
    int32_t delay;  // samples after the previous event of the list (the first: from now)
    int32_t type;   // HOOK_*
    int32_t par;    // parameter row; not read for HOOK_WEIGHT
};

struct tone_glide {
    int32_t cur, count, inc, target;
};

struct tone_lfo {
    int32_t val, len, inc, counter;  // value (fp27) at the step start, step length, counter 0..31
    int32_t sps, rem, div, acc;      // samples per step and the remainder spread over the period
};

struct tone_env {
    int32_t val, len, inc, stage;  // value at the segment start
};

// Envelope stages.
#define ENV_ATTACK 0
#define ENV_DECAY 1
#define ENV_SUSTAIN 2
#define ENV_RELEASE 3

struct tone {
    struct tone *poolnext;  // the pool's link while free
    struct hook *hooks;
    int32_t delay;          // start delay in samples
    int64_t pos;            // next wave sample to write ahead
    int64_t taken;          // wave samples taken into the history since the start
    int32_t bus;            // LAYER_OUT_MAIN or LAYER_OUT_FX
    const struct wave *zone;
    const struct layer *lay;
    int32_t phase;          // fp22 of one wave sample still to consume
    int32_t hidx;
    int32_t ahead;          // wave samples written below hidx, not yet taken
    int32_t kstep;          // kernel step the last rendered sample used
    // Wave samples x 32 in a ring, the newest taken at hidx and the TONE_HIST before it above it,
    // those written ahead below it (so that the kernel never reads a sample just stored); stored
    // twice (entry i + TONE_RING mirrors entry i) so that the kernel reads up to TONE_HIST taps
    // from any index without wrapping.
    int32_t hist[2 * TONE_RING + KERNEL_PAD];
    int32_t fe, ff;           // filter: previous input, input difference
    int64_t fg, fh;           // low and band states
    int32_t rate, rate_inc;   // fp22 per output sample
    int32_t left, left_inc, right, right_inc;  // fp27
    int32_t F, F_inc, Q, Q_inc;                // fp27
    int32_t rev, cho;                          // send gains, fp27
    int32_t ma, mb, mc;                        // filter masks (all bits or none)
    int32_t filt;
    struct tone_glide glide[TONE_NPAR];
    struct tone_lfo lfo[TONE_NPAR];
    struct tone_env env[TONE_NPAR];
    struct tone_glide wglide;
    int32_t pars[PAR_NROW * PAR_NCOL];
    int32_t weight;  // fp27, from the layer's shape and the note's velocity
    int32_t released;
    struct tone_ktab ktab;  // kept last: a start clears only what comes before it
};

#define TONE_NKTABS 8  // kernel tables any voice at their step may read

struct synth_state;
struct synth_chan;
struct synth_note;

// The four buffers a voice renders into: left, right, reverb send, chorus send.
struct tone_bus {
    int32_t *out[4];
};

// Starts a voice of note nt for layer index li in slot li (fatal when the "tone" pool is empty).
struct tone *tone_start(struct synth_state *s, struct synth_note *nt, int li, const struct wave *zone,
                        fp20_t pitch, const struct synth_chan *ch);
// One output sample as the first voice of a note resampled it. A history holds the last samples
// its voice took of its wave since an empty start, so another voice that has taken as many
// samples of the same wave, at the same phase and kernel step, resamples to exactly the same
// value: layers of one wave at one pitch differ only from the filter on.
struct tone_shared {
    int64_t taken;  // -1 where the first voice did not render
    int32_t phase, c;
    int64_t x;
};

// Renders n samples, adding into the bus set; 0 when the voice has ended. A voice given `record`
// notes its n resampled values there; one given `reuse` takes those that match its own.
int tone_render(struct synth_state *s, struct tone *t, const struct tone_bus *bus, int32_t n,
                struct tone_shared *record, const struct tone_shared *reuse);
int tone_rel(struct synth_state *s, struct tone *t);  // 0 when the voice ends at once
void tone_del(struct synth_state *s, struct tone *t);
void tone_refresh(struct synth_state *s, struct tone *t);
void tone_adj(struct synth_state *s, struct tone *t);
// Processes one event taken off the list; 0 when the voice has ended.
int tone_event(struct synth_state *s, struct tone *t, int32_t type, int32_t par);
// Weight (fp27) of velocity v under the layer's velocity shape.
fp27_t tone_weight(const struct layer *l, int32_t v);
// Adds the scaled change of controller source src to every dependent entry of pars.
void layer_ctlpars(const struct layer *l, int32_t src, int32_t *pars, int32_t change);
