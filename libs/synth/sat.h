// The saturation: a waveshaper between input and output filters, run 8 times oversampled.
// Each input is spread over the oversampled points it reaches (a ring of accumulators), so no
// separate input history is kept.
// Voices of patches with an effect are routed through it.
#pragma once
#include <cstdint>

#include "synth/aplug.h"

#define SAT_NCTLS 5
#define SAT_OVERLEN 256  // oversampled accumulators, indexed modulo 256

// One-pole filter; state is the output scaled by 2^27 more than fp27.
struct sat_filter {
    int64_t state;
    int32_t prev;   // previous input (high-pass only)
    int32_t coef;   // fp27
};

struct sat_state {
    const aplug_host_ops *host;
    void *arg;
    int32_t rate;              // rate code
    uint32_t n;                // input counter
    uint32_t opos;             // 8 n modulo 256
    int64_t over[SAT_OVERLEN]; // points in the making (2^-54 units), shaped points (fp27)
    int32_t level;             // fp27
    const int32_t *shape;      // one of sat_tabs
    sat_filter hp, lp, post;
};

void sat_info(aplug_info *info);
void sat_ctlinfo(int32_t ctl, aplug_ctlinfo *ci);
void sat_selinfo(int32_t ctl, int32_t val, char *text);
aplug_handle sat_init(const aplug_host_ops *host, void *arg);
void sat_done(aplug_handle h);
int sat_start(aplug_handle h, int32_t rate, int32_t blksz);
void sat_stop(aplug_handle h);
void sat_reset(aplug_handle h);
void sat_process(aplug_handle h, int32_t **in, int32_t **out, int32_t n);
// n frames of zero input. While the state is empty and the curve maps 0 to 0 they give zero
// output and leave it empty, so only the input counter moves: returns 1. Otherwise changes
// nothing and returns 0 (the frames must be processed).
int sat_idle(aplug_handle h, int32_t n);
void sat_onctl(aplug_handle h, int32_t ctl, int32_t val);
// One point of the shape curve (fp27 in, fp27 out), Catmull-Rom between table entries.
int32_t sat_shape_point(const int32_t *tab, int32_t u);
