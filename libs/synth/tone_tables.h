// The voices' conversion tables and the lookups through them: volume steps to gain, pitch to read
// rate, time steps to samples, and the filter, resampling and LFO tables. Filled once at start-up;
// read without locks by every instance.
#pragma once
#include <cstdint>

#include "utils/fixed.h"

#define VOLTAB_LEN 488     // entry 486 is 1.0, every 18 entries halve it, entry 487 is 0
#define PITCHTAB_LEN 152   // entry 80 is unity (one wave sample per output sample)
#define TIMETAB_LEN 128    // samples at 48 kHz of time steps 0 .. 127
#define RESAMPTAB_LEN 516  // 8 taps x 64 positions, then 4 zeros
#define LFOTAB_LEN 32
#define FILTTAB_N 128      // cutoff (key number) x resonance

struct filt_coef {
    int32_t F, Q;  // fp27
};

extern int32_t voltab[VOLTAB_LEN];
extern int32_t pitchtab[PITCHTAB_LEN];
extern int32_t timetab[TIMETAB_LEN];
extern int32_t resamptab[RESAMPTAB_LEN];
// Entry i of resamptab with the step to entry i + 1, side by side for the per-tap interpolation
// (one 64-bit gather brings both); and the same widened to 64 bits in two arrays, which the
// portable loop multiplies straight from memory.
extern int32_t resamppair[RESAMPTAB_LEN - 1][2];
extern int64_t resampval64[RESAMPTAB_LEN - 1], resampstep64[RESAMPTAB_LEN - 1];
// A pair as the vector kernels load it from their own tables: twice the step, then the value
// (tone_kernel_impl.h says why); zeros past the table's end.
static inline void resamp_vpair(int32_t *out, int64_t i)
{
    out[0] = i < RESAMPTAB_LEN - 1 ? 2 * resamppair[i][1] : 0;
    out[1] = i < RESAMPTAB_LEN - 1 ? resamppair[i][0] : 0;
}
// Those pairs of the 8 taps of each table position at unity step, where the taps lie 64 entries
// apart: the vector kernels load them in one piece.
extern int32_t resampunity[64][8][2];
extern int32_t lfo_sine[LFOTAB_LEN];
extern int32_t lfo_gauss[LFOTAB_LEN];
extern filt_coef filttab[FILTTAB_N][FILTTAB_N];
extern const int32_t pitchshift[15];  // by rate code: waves are recorded at 48 kHz
extern const int32_t timeshift[15];

#define STEPS_FLOOR (-359 * FP20_ONE - 1)  // MIDI value 0, about 120 dB down

// Volume steps of a MIDI volume, reverb or chorus value 0 .. 127.
static inline fp20_t synth_steps(int32_t v) { return v >= 1 ? (v - 127) * FP20_ONE : STEPS_FLOOR; }
// Gain (fp27) of x volume steps (fp20): 1.0 from 0 up, 0 below -486 steps.
fp27_t synth_level(fp20_t x);
// Read rate (fp22) of a pitch x (fp20 semitones from the zone's own pitch).
fp22_t tone_rate(fp20_t x);
// Samples of a time t (fp20 time steps) at rate code `code`; at least 1.
int32_t tone_samples(fp20_t t, int32_t code);
// Filter coefficients at cutoff H and resonance R (fp20, clamped to 0 .. 127 x 2^20 - 1).
filt_coef tone_filtcoef(fp20_t H, fp20_t R);
