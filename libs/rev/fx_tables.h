// The effects' tables. The large ones are generated at build time by tools/fx_tables; the small
// fixed ones live in fx_tables.cpp.
#pragma once
#include <cstdint>

#define FX_NRATES 15

// Sample rates by rate code, then 0; shared by the whole engine.
extern const int32_t rev_rates[FX_NRATES + 1];

// Chorus: one period of a full-scale sine (fp27) in 32 steps.
extern const int32_t chorus_lfo[32];

// Saturation: one-pole coefficients by rate code and MIDI key of the corner frequency (fp27, <= 0).
extern const int32_t sat_filt_pole[FX_NRATES][128];
// Low-pass kernel of the 8-times oversampling, symmetric about entry 64: K(D) = entry 64 - |D|.
extern const int32_t sat_kern[128];
#define SAT_NSHAPES 15
#define SAT_TABLEN 1028  // entry i is the curve at (i - 514) / 512
struct sat_shape {
    const char *name;
    int32_t tab[SAT_TABLEN];
};
extern const sat_shape sat_tabs[SAT_NSHAPES];

// Reverb.
#define REV_NMODELS 3
#define REV_NPANS 17
#define REV_NDISTS 5
#define REV_NLINES 16
#define REV_NTAPS 25
#define REV_SETLEN 284
// Offsets inside one reflection set of rev_refpars.
#define REV_SET_TAPS 3         // 25 taps of: left delay, right delay (fp27 s), 4 gains (fp27)
#define REV_SET_CURVE 153      // reflection level by reflection weight, 129 points
#define REV_SET_DAMP 282       // damping offset (fp20 log)
#define REV_SET_DISTCORR 283   // distance correction (fp27)

// Rows 0-15: first delay of each line, rows 16-31: second delay; column 0 the log delay (fp20,
// 64/3 per decade of seconds), columns 1-15 the delay in samples by rate code.
extern const int32_t rev_delaypars[REV_NMODELS][32][16];
extern const int32_t rev_refpars[REV_NMODELS][REV_NPANS][REV_NDISTS][REV_SETLEN];
extern const int32_t rev_bypasspars[128][FX_NRATES][2];  // crossover coefficient, wet level
extern const int32_t rev_t60_tlog[128];
extern const int32_t rev_t60ratio_tlog[128];
extern const int32_t rev_amp[128];
extern const int32_t rev_lpf[FX_NRATES][128];
extern const int32_t rev_dif_norm[1024];
extern const int32_t rev_mix_amp[128];
extern const int32_t rev_amp_compl[129];
extern const uint16_t bmp[REV_NLINES];

// A value's display text and the number that scanval matches against.
struct rev_label {
    const char *text;
    float num;
};
extern const rev_label rev_mix_label[128];
extern const rev_label rev_t60_label[128];
extern const rev_label rev_t60ratio_label[128];
extern const rev_label rev_bypass_label[128];
