// The effects' tables: every entry that is stated outright, and the properties that bind the rest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "rev/fx_tables.h"
#include "synth/sat.h"

namespace {

// Checks precomputed saturation and reverb tables without running any audio. Exact spot values
// catch a change of scale or a shifted index, while formulas, ordering checks and sums cover the
// entries between them. The test cases run in any order: they share only constants and decay_gain,
// the one rule behind both the line gains and the damping coefficients. Tables that depend on the
// sample rate are indexed by position in rev_rates, so the order of that array matters to them
// all.
const double ONE = 134217728.0;
// Positions in rev_rates, not rates in hertz. Inserting or reordering a rate there means changing
// these too.
const int R8000 = 0, R44100 = 7, R48000 = 8;

TEST(SatTables, FilterPoles)
{
    EXPECT_EQ(sat_filt_pole[R44100][0], -156253);
    EXPECT_EQ(sat_filt_pole[R44100][69], -8155717);
    EXPECT_EQ(sat_filt_pole[R44100][127], -111745798);
    for (int v = 0; v < 128; v++) {  // 48 kHz by the same rule
        // Equal-tempered pitch with 440 Hz at 69. Entry 0 is about 8.18 Hz, which at 44100 Hz
        // gives 1 - exp(-0.001165), or 156253 after scaling by ONE; the table stores it negated.
        double f = 440 * std::pow(2.0, (v - 69) / 12.0);
        EXPECT_EQ(sat_filt_pole[R48000][v], std::llround(-(1 - std::exp(-2 * M_PI * f / 48000)) * ONE)) << v;
    }
}

TEST(SatTables, KernelIsSymmetricAndSumsToEight)
{
    // The centre has no mirror image and is counted once, each pair around it twice. Entry 0 is
    // outside the pairs, but it is 0 and would not change the sum.
    int64_t sum = sat_kern[64];
    for (int i = 1; i <= 63; i++) {
        EXPECT_EQ(sat_kern[64 + i], sat_kern[64 - i]) << i;
        sum += 2 * (int64_t)sat_kern[64 - i];
    }
    // Eight times ONE is 1073741824, so the stated sum is about 0.014 % above eight; the exact
    // integer is what is pinned.
    EXPECT_EQ(sum, 1073889066);
    // Every entry read (0 to 64), the centre last.
    const int32_t want[65] = {
        0, 8741, 20406, 34870, 51619, 69670, 87501, 103031,
        113659, 116370, 107932, 85181, 45387, -13294, -91349, -187414,
        -297845, -416399, -534101, -639349, -718329, -755766, -736024, -644535,
        -469487, -203678, 153626, 594993, 1103500, 1651986, 2203090, 2710218,
        3119578, 3373282, 3413471, 3187285, 2652412, 1782830, 574303, -950879,
        -2740424, -4710309, -6745199, -8701293, -10411696, -11694248, -12361508, -12232391,
        -11144784, -8968291, -5616201, -1055718, 4684426, 11509756, 19259772, 27711927,
        36589841, 45575457, 54324492, 62484291, 69712978, 75698640, 80177269, 82948214,
        83886080};
    for (int i = 0; i <= 64; i++)
        EXPECT_EQ(sat_kern[i], want[i]) << i;
}

TEST(SatTables, ShapesHaveTheirNamesAnchorsAndShape)
{
    // Index 514 is input 0 and 512 steps make an input of 1.0, so the three columns sample the
    // curves at 1/512, 64/512 = 0.125 and 1.0.
    const struct {
        const char *name;
        int32_t e515, e578, e1026;
    } want[15] = {
        {"poly", 4477651, 133088023, 134217728},     {"atan", 4474880, 109464682, 131035506},
        {"tanh", 4477314, 130521689, 134217728},     {"soft_30", 5734698, 76969887, 121111107},
        {"med_30", 7265455, 105697194, 133033638},   {"hard_30", 8153774, 127673859, 134217028},
        {"soft_42", 11995273, 86113610, 120650075},  {"med_42", 18082091, 114601804, 132684407},
        {"hard_42", 26929562, 133361608, 134217665}, {"soft_54", 19984911, 92450948, 120693230},
        {"med_54", 30794844, 116190105, 131687681},  {"hard_54", 52475941, 133061159, 134213118},
        {"soft_66", 30326860, 100121087, 122740755}, {"med_66", 45410011, 119687191, 131691125},
        {"hard_66", 69597579, 132128352, 134154729}};
    for (int s = 0; s < 15; s++) {
        const int32_t *t = sat_tabs[s].tab;
        EXPECT_STREQ(sat_tabs[s].name, want[s].name);
        EXPECT_EQ(t[515], want[s].e515) << want[s].name;
        EXPECT_EQ(t[578], want[s].e578) << want[s].name;
        EXPECT_EQ(t[1026], want[s].e1026) << want[s].name;
        EXPECT_EQ(t[514], 0) << want[s].name;
        // ASSERT ends the test at the first mismatch, so one wrong shape does not print hundreds
        // of failures.
        for (int i = 1; i <= 513; i++)
            ASSERT_EQ(t[514 - i], -t[514 + i]) << want[s].name << " " << i;  // odd
        // Equal neighbours are allowed because a saturated curve goes flat: tanh already rounds to
        // ONE at input 1.0.
        for (int i = 1; i < SAT_TABLEN; i++)
            ASSERT_GE(t[i], t[i - 1]) << want[s].name << " " << i;  // increasing
        // Three places back is the same hardness at the next lower drive: soft_42 (11995273) is
        // compared with soft_30 (5734698). Shapes 3 to 5 are the lowest drive and have nothing to
        // compare with.
        if (s >= 6) {  // four drive steps of three hardnesses: steeper with drive
            EXPECT_GT(t[515], sat_tabs[s - 3].tab[515]) << want[s].name;
        }
    }
    EXPECT_EQ(sat_tabs[0].tab[663], 134217728);  // "poly" reaches 1.0 exactly there
    EXPECT_LT(sat_tabs[0].tab[662], 134217728);
    // Slope at the origin, about 17.09. The atan form has the factor pi/2 inside and 2/pi outside,
    // so it starts with the same slope as tanh and also tends to 1.
    const double k = std::pow(1.5, 7);
    for (int i = 0; i < SAT_TABLEN; i++) {
        double x = (i - 514) / 512.0;
        ASSERT_EQ(sat_tabs[1].tab[i], std::llround(ONE * 2 / M_PI * std::atan(k * M_PI / 2 * x))) << i;
        ASSERT_EQ(sat_tabs[2].tab[i], std::llround(ONE * std::tanh(k * x))) << i;
    }
}

TEST(RevTables, RatesAndSignMatrix)
{
    const int32_t rates[16] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100,
                               48000, 64000, 88200, 96000, 128000, 176400, 192000, 0};
    EXPECT_EQ(std::memcmp(rev_rates, rates, sizeof rates), 0);
    // The feedback matrix must be orthogonal (a Hadamard matrix) to keep the network lossless.
    for (int i = 0; i < 16; i++)
        for (int j = 0; j < 16; j++) {
            // Each bit is a sign: equal bits multiply to +1, different bits to -1. A row with
            // itself gives 16, and two different rows must agree in exactly 8 places to give 0.
            int dot = 0;
            for (int k = 0; k < 16; k++)
                dot += ((bmp[i] >> k & 1) == (bmp[j] >> k & 1)) ? 1 : -1;
            EXPECT_EQ(dot, i == j ? 16 : 0) << i << " " << j;
        }
}

TEST(RevTables, DecayAndDampingLogs)
{
    // These match log10(T) / 6 scaled by ONE, with T the seconds in rev_t60_label: 4 s gives
    // 0.60206 / 6 = 0.100343, or 13467854, and 0.25 s gives its negative.
    EXPECT_EQ(rev_t60_tlog[0], -13467854);
    EXPECT_EQ(rev_t60_tlog[64], 0);
    EXPECT_EQ(rev_t60_tlog[127], 13467854);
    // These match log10(1/r - 1) / 6 for the ratio r in rev_t60ratio_label: 25 % gives log10(3) /
    // 6. At 100 % the logarithm has no finite value, and the entry is -ONE instead.
    EXPECT_EQ(rev_t60ratio_tlog[0], 10673022);
    EXPECT_EQ(rev_t60ratio_tlog[64], -4962673);
    EXPECT_EQ(rev_t60ratio_tlog[127], -134217728);
    for (int v = 1; v < 128; v++) {
        EXPECT_GT(rev_t60_tlog[v], rev_t60_tlog[v - 1]) << v;
        EXPECT_LT(rev_t60ratio_tlog[v], rev_t60ratio_tlog[v - 1]) << v;
    }
}

// Gain after a delay of t when the level falls by 60 dB in T, with t/T = 10^((i - 104) * 3/64). At
// 104 the two are equal and the gain is 0.001; 64 steps lower t/T is 0.001 and the gain about
// 0.993.
double decay_gain(int i) { return std::pow(10.0, -3 * std::pow(10.0, (i - 104) * 3.0 / 64)); }

TEST(RevTables, LineGainsAndDamping)
{
    EXPECT_EQ(rev_amp[0], 33551342);
    EXPECT_EQ(rev_amp[64], 30602006);
    EXPECT_EQ(rev_amp[104], 33587);
    for (int i = 0; i < 128; i++) {
        // The factor 0.25 is what brings a row of sixteen signs to unit length.
        double rule = ONE * 0.25 * decay_gain(i);
        // The tolerance is one-sided: an entry may lie above the rule but not below it by more
        // than rounding. At 104 the rule gives about 33554 and the table 33587.
        EXPECT_LE(rev_amp[i], rule + 1741) << i;
        EXPECT_GE(rev_amp[i], rule - 0.5) << i;
        // From here the rule is below half a unit (about 0.4 at 113). The upper bound alone would
        // let a small non-zero gain through.
        if (i >= 113) {
            EXPECT_EQ(rev_amp[i], 0) << i;
        }
        if (i > 0) {
            EXPECT_LE(rev_amp[i], rev_amp[i - 1]) << i;
        }
    }
    EXPECT_EQ(rev_lpf[R44100][0], 134139595);
    EXPECT_EQ(rev_lpf[R44100][64], 92991172);
    EXPECT_EQ(rev_lpf[R44100][127], 0);
    for (int r = 0; r < FX_NRATES; r++)
        for (int i = 0; i < 128; i++) {
            // the low-pass y += c (x - y) must have the decay gain at 4000 Hz
            double c = rev_lpf[r][i] / ONE, w = 2 * M_PI * 4000 / rev_rates[r];
            // Magnitude of c / (1 - (1 - c) z^-1) at angle w. With c = 1 the filter passes its
            // input and the gain is 1; with c = 0 it is 0.
            double gain = c / std::sqrt(1 - 2 * (1 - c) * std::cos(w) + (1 - c) * (1 - c));
            double want = decay_gain(i);
            double dc = 8476 / ONE * 4;  // closeness of the coefficient, as a bound on the gain
            EXPECT_NEAR(gain, want, dc + 1e-6) << r << " " << i;
        }
}

TEST(RevTables, MixAmplitudesAndNormalisation)
{
    EXPECT_EQ(rev_mix_amp[0], 0);
    EXPECT_EQ(rev_mix_amp[64], std::llround(ONE / std::sqrt(2.0)));
    EXPECT_EQ(rev_mix_amp[127], 134217728);
    for (int v = 1; v < 128; v++)
        EXPECT_GT(rev_mix_amp[v], rev_mix_amp[v - 1]) << v;
    EXPECT_EQ(rev_amp_compl[0], 134217728);
    EXPECT_EQ(rev_amp_compl[128], 0);
    // The other entries follow sqrt((1024 - i) / i) scaled by 131072, which is 1 at 512. That has
    // no finite value at 0, so entry 0 is pinned by itself.
    EXPECT_EQ(rev_dif_norm[0], -134217728);
    EXPECT_EQ(rev_dif_norm[512], 131072);
    EXPECT_EQ(rev_dif_norm[1023], std::llround(131072 * std::sqrt(1.0 / 1023)));
    EXPECT_EQ(rev_dif_norm[1], std::llround(131072 * std::sqrt(1023.0)));
}

TEST(RevTables, CrossoverCoefficientsAndWetLevels)
{
    EXPECT_EQ(rev_bypasspars[127][R44100][0], 9910193);
    EXPECT_EQ(rev_bypasspars[127][R44100][1], 129174631);
    EXPECT_EQ(rev_bypasspars[1][R44100][1], 134026091);
    EXPECT_EQ(rev_bypasspars[127][R8000][1], 99114405);
    for (int r = 0; r < FX_NRATES; r++) {
        // Setting 0, labelled "Disabled", is exactly 0 and ONE at each rate. The strict ordering
        // below starts from it, so even setting 1 must differ from it.
        EXPECT_EQ(rev_bypasspars[0][r][0], 0);
        EXPECT_EQ(rev_bypasspars[0][r][1], 134217728);
        for (int v = 1; v < 128; v++) {
            EXPECT_GT(rev_bypasspars[v][r][0], rev_bypasspars[v - 1][r][0]) << v;
            EXPECT_LT(rev_bypasspars[v][r][1], rev_bypasspars[v - 1][r][1]) << v;
        }
    }
}

TEST(RevTables, LineDelays)
{
    // Column 0 is a logarithm of the line's delay, the others the delay in samples, one column per
    // rate: 233 at 8000 Hz and 1292 at 44100 Hz are both about 29 ms.
    EXPECT_EQ(rev_delaypars[0][0][0], -34284015);
    EXPECT_EQ(rev_delaypars[0][0][1 + R8000], 233);
    EXPECT_EQ(rev_delaypars[0][0][1 + R44100], 1292);
    EXPECT_EQ(rev_delaypars[0][0][15], 5631);
    for (int m = 0; m < REV_NMODELS; m++)
        for (int row = 0; row < 32; row++) {
            // A model has two groups of 16 rows, each rising by itself; row 16 starts again and is
            // not compared with row 15.
            if (row % 16) {
                EXPECT_GT(rev_delaypars[m][row][0], rev_delaypars[m][row - 1][0]) << m << " " << row;
            }
            for (int c = 2; c <= 15; c++) {
                if (rev_rates[c - 1] > rev_rates[c - 2]) {
                    EXPECT_GT(rev_delaypars[m][row][c], rev_delaypars[m][row][c - 1]) << m << " " << row;
                }
            }
            if (m > 0) {
                EXPECT_GT(rev_delaypars[m][row][0], rev_delaypars[m - 1][row][0]);
            }
        }
}

TEST(RevTables, ReflectionSets)
{
    const int32_t h = std::llround(ONE / std::sqrt(2.0));
    const int32_t *centre = rev_refpars[0][8][0];
    EXPECT_EQ(centre[REV_SET_TAPS], 0);
    EXPECT_EQ(centre[REV_SET_TAPS + 1], 0);
    EXPECT_EQ(centre[REV_SET_TAPS + 2], h);
    EXPECT_EQ(centre[REV_SET_TAPS + 3], h);
    EXPECT_EQ(centre[REV_SET_TAPS + 4], h);
    EXPECT_EQ(centre[REV_SET_TAPS + 5], -h);
    for (int m = 0; m < REV_NMODELS; m++)
        for (int p = 0; p < REV_NPANS; p++)
            for (int d = 0; d < REV_NDISTS; d++) {
                const int32_t *s = rev_refpars[m][p][d];
                EXPECT_EQ(s[0], 1);
                EXPECT_EQ(s[1], 6);
                EXPECT_EQ(s[2], 18);
                const int32_t *direct = s + REV_SET_TAPS;
                // At least one of the direct tap's first two words is 0.
                EXPECT_TRUE(direct[0] == 0 || direct[1] == 0) << m << p << d;
                for (int t = 0; t < REV_NTAPS; t++)
                    for (int e = 0; e < 2; e++)
                        EXPECT_GE(s[REV_SET_TAPS + 6 * t + e], 0);
                const int32_t *curve = s + REV_SET_CURVE;
                EXPECT_EQ(curve[0], 0);
                EXPECT_EQ(curve[128], 134217728);
                for (int i = 1; i <= 128; i++)
                    EXPECT_GT(curve[i], curve[i - 1]);
                double corr = s[REV_SET_DISTCORR] / ONE;
                // Bounds per distance. The first pair is 1 and 1, so the nearest distance must be
                // exactly 1. Both arrays hold five values, so a larger REV_NDISTS needs more of
                // them.
                const double lo[5] = {1, 0.78, 0.6, 0.5, 0.44}, hi[5] = {1, 0.82, 0.7, 0.6, 0.5};
                EXPECT_GE(corr, lo[d]) << m << p << d;
                EXPECT_LE(corr, hi[d]) << m << p << d;
                // At full reflection weight the early energy is 1.
                double e = 0;
                // Starts at 1 because tap 0 is the direct one, which has its own energy of h * h +
                // h * h = 1 in the centred set.
                for (int t = 1; t < REV_NTAPS; t++) {
                    double g0 = s[REV_SET_TAPS + 6 * t + 2] / ONE, g1 = s[REV_SET_TAPS + 6 * t + 3] / ONE;
                    e += g0 * g0 + g1 * g1;
                }
                EXPECT_NEAR(e, 1.0, 1e-6);
            }
}

TEST(RevTables, LabelRows)
{
    // The rows cover each change of text format, such as "0.10%", "9.0%", "50%" and "99.98%",
    // besides both ends of the range.
    const struct {
        const rev_label *t;
        int v;
        const char *text;
    } rows[] = {
        {rev_mix_label, 0, "0.00%"},      {rev_mix_label, 1, "0.02%"},        {rev_mix_label, 2, "0.05%"},
        {rev_mix_label, 3, "0.10%"},      {rev_mix_label, 27, "9.0%"},        {rev_mix_label, 64, "50%"},
        {rev_mix_label, 82, "74%"},       {rev_mix_label, 126, "99.98%"},     {rev_mix_label, 127, "100.00%"},
        {rev_t60_label, 0, "0.250 s"},    {rev_t60_label, 1, "0.255 s"},      {rev_t60_label, 2, "0.260 s"},
        {rev_t60_label, 64, "1.00 s"},    {rev_t60_label, 82, "1.48 s"},      {rev_t60_label, 127, "4.00 s"},
        {rev_t60ratio_label, 0, "25.0%"}, {rev_t60ratio_label, 64, "62.5%"},  {rev_t60ratio_label, 83, "74.0%"},
        {rev_t60ratio_label, 127, "100.0%"}, {rev_bypass_label, 0, "Disabled"}, {rev_bypass_label, 1, "20.0 Hz"},
        {rev_bypass_label, 64, "100 Hz"}, {rev_bypass_label, 127, "500 Hz"},
    };
    for (const auto &r : rows)
        EXPECT_STREQ(r.t[r.v].text, r.text) << r.v;
    for (int v = 0; v < 128; v++) {
        double a = rev_mix_amp[v] / ONE;
        EXPECT_NEAR(rev_mix_label[v].num, 100 * a * a, 1e-3) << v;
        // The halves have different step counts, 64 below the middle and 63 above, so that 0, 64
        // and 127 land exactly on 0.25, 1 and 4 s.
        double t = v <= 64 ? std::pow(2.0, 2.0 * (v - 64) / 64) : std::pow(2.0, 2.0 * (v - 64) / 63);
        EXPECT_NEAR(rev_t60_label[v].num, t, 1e-6) << v;
        if (v > 0) {
            EXPECT_GT(rev_t60ratio_label[v].num, rev_t60ratio_label[v - 1].num);
            EXPECT_GT(rev_bypass_label[v].num, rev_bypass_label[v - 1].num);
        }
    }
    EXPECT_FLOAT_EQ(rev_bypass_label[0].num, 0);
    EXPECT_FLOAT_EQ(rev_bypass_label[127].num, 500);
}

}  // namespace
