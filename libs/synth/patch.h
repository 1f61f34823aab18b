// The sound bank's instruments: a patch per program, a drum-key patch per key of the percussion
// program (127), each with up to four layers. Filled by the configuration reader, read by the voices.
#pragma once
#include <cstdint>

#include "synth/aplug.h"
#include "utils/fixed.h"

#define CONF_NPATCH 128
#define PATCH_NLAYER 4
#define LAYER_NDEP 8
#define PATCH_PERCUSSION 127  // a channel on this program plays drum keys

// Rows of a layer's parameter matrix.
#define PAR_PITCH 0
#define PAR_VOL 1
#define PAR_CUT 2
#define PAR_RES 3
#define PAR_PAN 4
#define PAR_NROW 5
// Columns.
#define COL_BASE 0
#define COL_ILEVEL 1
#define COL_ATIME 2
#define COL_ALEVEL 3
#define COL_DTIME 4
#define COL_DLEVEL 5
#define COL_STIME 6
#define COL_SLEVEL 7
#define COL_RTIME 8
#define COL_RLEVEL 9
#define COL_LFO 10
#define COL_LFOTIME 11
#define COL_LFOTYPE 12
#define COL_LFOTICKS 13
#define PAR_NCOL 16  // 14 and 15 are spare
#define PARS_IDX(row, col) ((row) * PAR_NCOL + (col))

// Controller sources of a dependency.
#define DEP_KEY 0
#define DEP_VEL 1
#define DEP_CAT 2
#define DEP_BEND 3
#define DEP_MOD 4
#define DEP_EXPR 5
#define DEP_NONE (-1)

#define VOL_FLOOR (-376438785)       // -359 - 2^-20 steps, about 120 dB down
#define TIME_SKIP (-1)               // raw time: the envelope stage is skipped
#define TIME_HOLD (133169153)        // raw 127 + 2^-20: the stage holds for ever
#define FXVAL_UNSET INT32_MIN
#define PATCH_FX_NONE (-1)
#define PATCH_FX_SAT 0
#define LAYER_OUT_MAIN 0
#define LAYER_OUT_FX 4
#define LAYER_WAV_NONE (-1)          // the layer is unused

struct dep_slot {
    int32_t src;     // DEP_*
    int32_t amount;  // fp20; 0 marks a free slot
    int32_t dst;     // PARS_IDX of the target
};

struct layer {
    int32_t wav;  // index into conf_wavemaps, LAYER_WAV_NONE when unused
    int32_t pars[PAR_NROW * PAR_NCOL];
    int32_t output;
    int32_t filt;     // 0 off, 1 lowpass, 2 highpass, 3 bandpass, 4 bandrej, 5 peak
    int32_t release;  // 0 ends on note-off, 1 ignores it
    int32_t shape[4]; // velocity weighting a <= b <= c <= d
    int32_t delay;    // 24ths of a beat
    struct dep_slot dep[LAYER_NDEP];
};

struct patch {
    char name[APLUG_TEXTMAX];
    struct layer layer[PATCH_NLAYER];
    int32_t tempo;    // beat period in microseconds
    int32_t ckey;     // cut key, -1 none
    int32_t fx;       // PATCH_FX_NONE or PATCH_FX_SAT
    int32_t *fxval;   // conf_plugin_nctl values, in the saturation's control order
};

extern struct patch *conf_patches[CONF_NPATCH];
extern struct patch *conf_drumkeys[CONF_NPATCH];
extern int32_t conf_plugin_nctl;

struct patch *patch_set(int program);
struct patch *drumkey_set(int key);
void patch_init(struct patch *p, int drum);
int layer_dep(struct layer *l, int32_t src, int32_t dst, int32_t amount);
void patch_free_all(void);  // every patch and drum key; the tables become empty
