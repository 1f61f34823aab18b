/*
 * Fills the conversion tables in floating point once, during static initialisation, then answers
 * lookups in integer arithmetic. fill_tables writes the one-dimensional tables and ends with
 * fill_filttab for the cutoff and resonance grid. The lookups first limit an fp20 position to the
 * table, then split it into a whole index and a 20-bit fraction and interpolate linearly. Nothing
 * here writes the tables after the fill.
 */
#include "synth/tone_tables.h"

#include <cmath>

int32_t voltab[VOLTAB_LEN];
int32_t pitchtab[PITCHTAB_LEN];
int32_t timetab[TIMETAB_LEN];
int32_t resamptab[RESAMPTAB_LEN];
int32_t resamppair[RESAMPTAB_LEN - 1][2];
int64_t resampval64[RESAMPTAB_LEN - 1], resampstep64[RESAMPTAB_LEN - 1];
int32_t resampunity[64][8][2];
int32_t lfo_sine[LFOTAB_LEN];
int32_t lfo_gauss[LFOTAB_LEN];
filt_coef filttab[FILTTAB_N][FILTTAB_N];

// 12 log2(48000 / rate) and 6 log2(rate / 48000), fp20, rounded.
const int32_t pitchshift[15] = {32526356,  26704157,  25165824,  19943444,  14121245,
                                12582912,  7360532,   1538333,   0,         -5222380,
                                -11044579, -12582912, -17805292, -23627491, -25165824};
const int32_t timeshift[15] = {-16263178, -13352079, -12582912, -9971722, -7060623, -6291456, -3680266, -769167,
                               0,         2611190,   5522289,   6291456,  8902646,  11813745, 12582912};

static void fill_filttab(void)
{
    for (int h = 0; h < FILTTAB_N; h++) {
        double w = 2 * M_PI * 440.0 * std::exp2((h - 69) / 12.0) / 48000.0;
        for (int r = 0; r < FILTTAB_N; r++) {
            double z = std::pow(254.0, -r / 127.0);
            double im = std::sqrt(std::fmax(0.0, 1 - z * z));
            double mag = std::exp(-w * z);
            double pr = mag * std::cos(w * im), pi = mag * std::sin(w * im);
            // Distance of the pole from 1. w and z are above 0, so mag stays below 1 and d is not
            // zero when Q divides by it.
            double d = std::hypot(1 - pr, pi);
            filttab[h][r].F = (int32_t)std::llround(d * FP27_ONE);
            // F * Q = 2 - 2 * pr and 1 - F * Q + F * F = mag * mag, so F and Q together fix the
            // pole pair.
            filttab[h][r].Q = (int32_t)std::llround((2 - 2 * pr) / d * FP27_ONE);
        }
    }
}

// A static constructor in another source file may run before this and would read zeros from the
// tables.
static void fill_tables(void)
{
    for (int k = 0; k < VOLTAB_LEN - 1; k++)
        voltab[k] = (int32_t)std::floor(FP27_ONE * std::exp2((k - 486) / 18.0));
    voltab[VOLTAB_LEN - 1] = 0;
    // Whole octaves are stored one unit under the exact power: entry 80 is 4194303, not 4194304.
    for (int k = 0; k < PITCHTAB_LEN; k++)
        pitchtab[k] = (k - 80) % 12 == 0 ? (int32_t)(std::ldexp(FP22_ONE, (k - 80) / 12) - 1)
                                         : (int32_t)std::floor(FP22_ONE * std::exp2((k - 80) / 12.0));
    for (int k = 0; k < TIMETAB_LEN; k++)
        timetab[k] = (int32_t)std::floor(12288000.0 * std::exp2((k - 127) / 6.0));
    // Windowed sinc over x = -3 up to 3, peaking at 0.75 for i = 256. Entries 512 to 515 keep
    // their static zeros, so entry 511 steps to 0.
    for (int i = 0; i < 512; i++) {
        double x = 0.75 * (i - 256) / 64.0;
        double sinc = x == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
        double u = i / 512.0;
        double blackman = 0.42 - 0.5 * std::cos(2 * M_PI * u) + 0.08 * std::cos(4 * M_PI * u);
        resamptab[i] = (int32_t)(FP27_ONE * 0.75 * sinc * blackman);
    }
    for (int i = 0; i < RESAMPTAB_LEN - 1; i++) {
        resamppair[i][0] = resamptab[i];
        resamppair[i][1] = resamptab[i + 1] - resamptab[i];
        resampval64[i] = resamppair[i][0];
        resampstep64[i] = resamppair[i][1];
    }
    // Must follow the loop above, because resamp_vpair reads resamppair. The highest index is 63 +
    // 64 * 7 = 511.
    for (int p = 0; p < 64; p++)
        for (int j = 0; j < 8; j++)
            resamp_vpair(resampunity[p][j], p + 64 * j);
    for (int i = 0; i < LFOTAB_LEN; i++) {
        int dist = i < LFOTAB_LEN - i ? i : LFOTAB_LEN - i;
        lfo_sine[i] = (int32_t)((FP27_ONE - 1) * std::sin(2 * M_PI * i / LFOTAB_LEN));
        lfo_gauss[i] = (int32_t)((FP27_ONE - 1) * std::exp(-std::pow(0.625 * dist, 2)));
    }
    fill_filttab();
}

// Filled before main: nothing can render earlier, and no instance ever waits for them.
static const int tables_ready = (fill_tables(), 1);

fp27_t synth_level(fp20_t x)
{
    if (x >= 0)
        return FP27_ONE;
    if (x < -486 * FP20_ONE)
        return 0;
    // The shift rounds down: x = -524288, half a step below 0, gives i = 485 and frac = 524288,
    // midway between entries 485 and 486.
    int32_t i = (x >> 20) + 486;
    int32_t frac = x & (FP20_ONE - 1);
    return voltab[i] + (int32_t)(((int64_t)(voltab[i + 1] - voltab[i]) * frac) >> 20);
}

// Linear interpolation in a table at an fp20 index; the last entry is read alone, never past it.
static int32_t interp(const int32_t *tab, int32_t len, int32_t pos)
{
    // A negative pos would index before the table; both callers rule it out first.
    int32_t i = pos >> 20;
    if (i >= len - 1)
        return tab[len - 1];
    int32_t frac = pos & (FP20_ONE - 1);
    return tab[i] + (int32_t)(((int64_t)(tab[i + 1] - tab[i]) * frac) >> 20);
}

fp22_t tone_rate(fp20_t x)
{
    int64_t y = (int64_t)x + 68 * FP20_ONE;
    if (y < -12 * FP20_ONE)
        return pitchtab[0];
    if (y > 139 * FP20_ONE)
        return pitchtab[PITCHTAB_LEN - 1];
    return interp(pitchtab, PITCHTAB_LEN, (int32_t)(y + 12 * FP20_ONE));
}

int32_t tone_samples(fp20_t t, int32_t code)
{
    // Six steps double the time: t = 121 steps gives 6144000 samples at code 8 (shift 0) and
    // 12288000 at code 11 (shift 6 steps). code is not checked and must be 0 to 14.
    int64_t ts = (int64_t)t + timeshift[code];
    if (ts < 0)
        return 1;
    if (ts > 127 * FP20_ONE)
        return timetab[TIMETAB_LEN - 1];
    int32_t n = interp(timetab, TIMETAB_LEN, (int32_t)ts);
    return n < 1 ? 1 : n;
}

static int32_t clamp_par(fp20_t v)
{
    // Stopping one unit short of 127 keeps the whole part at 126 or less, so the neighbours at hi
    // + 1 and ri + 1 exist.
    return v < 0 ? 0 : v > 127 * FP20_ONE - 1 ? 127 * FP20_ONE - 1 : v;
}

filt_coef tone_filtcoef(fp20_t H, fp20_t R)
{
    H = clamp_par(H);
    R = clamp_par(R);
    int32_t hi = H >> 20, ri = R >> 20;
    int32_t hf = H & (FP20_ONE - 1), rf = R & (FP20_ONE - 1);
    const filt_coef &e = filttab[hi][ri], &nh = filttab[hi + 1][ri], &nr = filttab[hi][ri + 1];
    filt_coef c;
    // Adds the slope along each axis separately; the diagonal neighbour is not read.
    c.F = e.F + (int32_t)(((int64_t)(nh.F - e.F) * hf) >> 20) + (int32_t)(((int64_t)(nr.F - e.F) * rf) >> 20);
    c.Q = e.Q + (int32_t)(((int64_t)(nh.Q - e.Q) * hf) >> 20) + (int32_t)(((int64_t)(nr.Q - e.Q) * rf) >> 20);
    return c;
}
