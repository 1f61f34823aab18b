// The chorus send effect: eight modulated delay voices read from one ring, four per side.
#pragma once
#include <cstdint>

#include "synth/aplug.h"

#define CHORUS_NVOICES 8
#define CHORUS_RINGLEN 65536  // a power of two: positions wrap by masking

struct chorus_voice {
    int32_t wl, wr;      // left and right weights (fp27)
    int32_t period;      // samples per LFO step (32 steps per LFO cycle)
    int32_t index;       // LFO step, 0 to 31
    int32_t count;       // samples to the next LFO step
    int32_t centre;      // delays and depth in 1/2048 sample
    uint32_t delay;
    int32_t inc;         // delay change per sample
    int32_t depth;
};

struct chorus_state {
    const aplug_host_ops *host;
    void *arg;
    chorus_voice voice[CHORUS_NVOICES];
    int32_t rate;        // rate code
    uint32_t wpos;
    int32_t dry, wet;    // fp27
    int32_t *ring;       // CHORUS_RINGLEN samples, between start and stop
};

void chorus_info(aplug_info *info);
void chorus_ctlinfo(int32_t ctl, aplug_ctlinfo *ci);
aplug_handle chorus_init(const aplug_host_ops *host, void *arg);
void chorus_done(aplug_handle h);
int chorus_start(aplug_handle h, int32_t rate, int32_t blksz);
void chorus_stop(aplug_handle h);
void chorus_reset(aplug_handle h);
void chorus_process(aplug_handle h, int32_t **in, int32_t **out, int32_t n);
// n frames of zero input while the ring holds only zeros: they give zero output, so only the
// write position and the voices' delay sweeps move. Returns 0 when the chorus is not running.
int chorus_idle(aplug_handle h, int32_t n);
void chorus_onctl(aplug_handle h, int32_t ctl, int32_t val);
