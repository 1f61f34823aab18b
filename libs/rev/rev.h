// The reverb send effect: a direct path and 24 early reflections placed by pan angle and distance,
// a 16-line feedback delay network for the late sound, a low-frequency bypass and a dry/wet mix.
// Every change reaches the sound through linear ramps of 1/16 s.
#pragma once
#include <cstdint>

#include "rev/fx_tables.h"
#include "synth/aplug.h"

#define REV_NCTLS 9
enum { REV_BYPASS, REV_MIX, REV_DEPTH, REV_MODEL, REV_PAN, REV_DIST, REV_DECAY, REV_HIFREQ, REV_LOCUT };

// Updates marked by onctl (or start) and applied at the next block's start, in this order.
enum {
    REV_UPD_DELAYS = 1 << 0,
    REV_UPD_DECAY = 1 << 1,
    REV_UPD_REFDAMP = 1 << 2,
    REV_UPD_REFS = 1 << 3,
    REV_UPD_TAPS = 1 << 4,
    REV_UPD_NETOUT = 1 << 5,
    REV_UPD_DIRECT = 1 << 6,
    REV_UPD_RESET = 1 << 7,
};

struct rev_ramp {
    int32_t cur, step, next, target;
};

struct rev_delay {
    int32_t use, fade, target;  // samples: in use, fading in, wanted
};

struct rev_buf {  // one of a network line's two delay buffers
    int32_t *buf;
    int32_t len, pos;
    rev_delay delay;
    int32_t lp, coef;  // damping low-pass state and coefficient (fp27)
    int32_t out;       // last filtered and weighted output
    rev_ramp gain;
};

struct rev_tap {
    rev_ramp g[4];  // mid to left, mid to right, side to left, side to right
    rev_delay d[2];  // left ear, right ear
};

struct rev_state {
    const aplug_host_ops *host;
    void *arg;
    rev_buf line[REV_NLINES][2];
    // Mid and side buffers of the input, first-reflection and second-reflection pairs.
    int32_t *pair[3][2];
    int32_t pairlen, pairpos;
    int32_t m1, s1, m2, s2;  // reflection low-pass states
    int32_t refcoef;
    rev_tap tap[REV_NTAPS];
    const int32_t *set;  // the current reflection set in rev_refpars
    int32_t xcoef;       // low-frequency crossover
    int32_t xl, xr, prevl, prevr;
    rev_ramp wet, dry, netl, netr, direct;
    rev_ramp xfade;      // delay crossfade weight (uses cur, step and target)
    int32_t norm[2];     // network output normalisation of the first and second buffers
    int32_t dir, ref, dif;  // mix weights
    int32_t count;       // frames to the next ramp period
    int32_t rate;
    int32_t ctl[REV_NCTLS];
    unsigned marks;
};

void rev_info(aplug_info *info);
void rev_ctlinfo(int32_t ctl, aplug_ctlinfo *ci);
void rev_selinfo(int32_t ctl, int32_t val, char *text);
void rev_load(void);
void rev_unload(void);
aplug_handle rev_init(const aplug_host_ops *host, void *arg);
void rev_done(aplug_handle h);
int rev_start(aplug_handle h, int32_t rate, int32_t blksz);
void rev_stop(aplug_handle h);
void rev_reset(aplug_handle h);
void rev_process(aplug_handle h, int32_t **in, int32_t **out, int32_t n);
// n frames of zero input into a reverb silent since its reset: they give zero output, so only the
// pending updates, the ramps and the buffer positions move. Returns 0 when it is not running.
int rev_idle(aplug_handle h, int32_t n);
void rev_onctl(aplug_handle h, int32_t ctl, int32_t val);
size_t rev_dump(aplug_handle h, const char *preset, const int32_t *vals, char *text);
size_t rev_restore(aplug_handle h, char *preset, int32_t *vals, const char *text, size_t len);
void rev_printval(int32_t ctl, int32_t val, char *text);
int rev_scanval(int32_t ctl, int32_t *val, const char *text);

// Decay-table index of a log-domain difference (fp20), clamped to 0 .. 127 with a message.
int32_t rev_t60func(int32_t x);
// The energy complement sqrt(1 - x^2) of an fp27 amplitude, interpolated in rev_amp_compl.
int32_t rev_compl(int32_t x);
// dir, ref and dif from mix, depth and the set's distance correction; dir^2 + ref^2 + dif^2 = 1.
void rev_mix_weights(rev_state *r);
