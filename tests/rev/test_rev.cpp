/*
 * Drives the reverb through its operations table, rev_plugin_ops, and checks both the samples it
 * renders and the fields of its rev_state. The rendering tests hold a running instance in a Rev,
 * feed it blocks with run() and change controls with onctl(). A control change that affects the
 * delay lines is only marked by onctl() and worked out in the next run(), so tests that look at
 * line gains and delays first render a single frame. The last tests need no running instance: they
 * check the decay index, the buffer accounting and the descriptive records.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "fx_fixture.h"
#include "log_capture.h"
#include "rev/rev.h"
#include "utils/xmalloc.h"

namespace {

// Owns one instance from start to done, so a test that stops at a failed ASSERT still gives its
// buffers back. The rate is a code that also indexes tables, not a figure in hertz.
struct Rev {
    rev_state *r;
    explicit Rev(int32_t rate = R48000)
    {
        std::vector<int32_t> vals = fx_defaults(rev_plugin_ops);
        vals[REV_MIX] = 127;  // as the synthesizer does
        r = (rev_state *)fx_start(rev_plugin_ops, rate, vals);
    }
    ~Rev()
    {
        rev_plugin_ops.stop(r);
        rev_plugin_ops.done(r);
    }
    // The inputs are taken by value because the operations table wants non-const pointers. b must
    // be at least as long as a, whose size sets the frame count for all four channels.
    void run(std::vector<int32_t> a, std::vector<int32_t> b, std::vector<int32_t> &l, std::vector<int32_t> &o)
    {
        // The fill value is neither silence nor a likely sample, so a frame that run() failed to
        // write shows up in the comparisons.
        l.assign(a.size(), 0x7777);
        o.assign(a.size(), 0x7777);
        int32_t *in[2] = {a.data(), b.data()}, *out[2] = {l.data(), o.data()};
        rev_plugin_ops.run(r, in, out, (int32_t)a.size());
    }
};

TEST(Reverb, BypassGivesTheInputBackExactly)
{
    Rev rev;
    std::vector<int32_t> a = noise(3000, 1), b = noise(3000, 2), l, o;
    rev.run(a, b, l, o);
    rev_plugin_ops.onctl(rev.r, REV_BYPASS, 1);
    // One ramp period, 3000 frames at 48 kHz. The block is three periods long and the first two
    // are left for the ramps, so frames 6000 to 8999 are compared.
    const int32_t period = 48000 / 16;
    std::vector<int32_t> x = noise(3 * period, 5), y = noise(3 * period, 6);
    rev.run(x, y, l, o);
    // The ramp that was running ends, the next one reaches dry 1.0 and wet 0; from then on exact.
    for (size_t i = 2 * period; i < x.size(); i++) {
        ASSERT_EQ(l[i], x[i]) << i;
        ASSERT_EQ(o[i], y[i]) << i;
    }
}

// Full-scale input right after a start, while the delays crossfade: the sums saturate instead of
// wrapping to the opposite sign (the sanitizer build checks that no sum overflows).
TEST(Reverb, FullScaleInputSaturatesInsteadOfWrapping)
{
    Rev rev;
    std::vector<int32_t> a(3000), b(3000), l, o;
    for (size_t i = 0; i < a.size(); i++) {
        // The patterns repeat every 7 and every 5 frames, so within 35 frames the channels meet in
        // every sign combination: both high at frame 0, opposite at frames 2 and 5, both low at
        // frame 3. Sums and differences are thus both driven to their extremes.
        a[i] = i % 7 < 3 ? INT32_MAX : INT32_MIN;
        b[i] = i % 5 < 2 ? INT32_MAX : INT32_MIN;
    }
    a[0] = b[0] = INT32_MAX;
    rev.run(a, b, l, o);
    // Two inputs of INT32_MAX add up to 4294967294, which would read as -2 if it wrapped.
    EXPECT_EQ(rev.r->pair[0][0][0], INT32_MAX) << "the mid signal of the first frame";
    rev_plugin_ops.onctl(rev.r, REV_MODEL, 2);  // a new model crossfades again
    // No output is compared here; this block is run for the sanitizer build to watch the
    // crossfade.
    rev.run(a, b, l, o);
}

// Below full scale the saturated sums change no sample: a checksum of a noise burst through two model
// changes and its tail, the one the reverb gave before they saturated.
TEST(Reverb, NormalLevelsRenderTheSamplesTheyAlwaysHave)
{
    Rev rev;
    uint64_t h = 14695981039346656037ull;
    std::vector<int32_t> l, o;
    // Steps 0 and 1 use the default model 1, step 2 switches to model 0 and step 4 back to model
    // 1. Step 5 feeds silence, so the hash also covers the tail.
    for (int step = 0; step < 6; step++) {
        if (step == 2 || step == 4)
            rev_plugin_ops.onctl(rev.r, REV_MODEL, step / 2 - 1);
        const bool tail = step == 5;
        rev.run(tail ? std::vector<int32_t>(4000) : noise(4000, 7 + step),
                tail ? std::vector<int32_t>(4000) : noise(4000, 17 + step), l, o);
        // The hash depends on order: all of l goes in before o at each step. The cast to uint32_t
        // keeps a negative sample from spreading its sign into the upper half of the 64-bit value.
        for (const auto *x : {&l, &o})
            for (int32_t v : *x)
                h = (h ^ (uint32_t)v) * 1099511628211ull;
    }
    EXPECT_EQ(h, 13475489733240605359ull);
}

TEST(Reverb, RampPeriodIsOneSixteenthSecond)
{
    Rev rev(R44100);
    std::vector<int32_t> z(1, 0), l, o;
    rev.run(z, z, l, o);
    // 44100 / 16 is 2756.25, cut to 2756; the counter runs down and one frame has been rendered,
    // which leaves 2755.
    EXPECT_EQ(rev.r->count, 2756 - 1);
}

TEST(Reverb, ImpulseGivesADecayingStereoTail)
{
    Rev rev;
    std::vector<int32_t> a(48000, 0), l, o;
    a[0] = ONE / 4;
    rev.run(a, a, l, o);
    // Sums squares over the half-open range [from, to), in double because the squares of 32-bit
    // samples soon outgrow an integer sum. At 48 kHz the ranges below are the first and the last
    // quarter of the second.
    auto energy = [&](const std::vector<int32_t> &v, size_t from, size_t to) {
        double e = 0;
        for (size_t i = from; i < to; i++)
            e += (double)v[i] * v[i];
        return e;
    };
    for (const auto *v : {&l, &o}) {
        double early = energy(*v, 0, 12000), late = energy(*v, 36000, 48000);
        EXPECT_GT(early, 0);
        EXPECT_GT(late, 0);  // default decay 1.48 s: still ringing after 0.75 s
        EXPECT_LT(late, early / 10);
    }
    int32_t peak = 0;
    for (size_t i = 0; i < l.size(); i++)
        peak = std::max(peak, std::abs(l[i]));
    EXPECT_LT(peak, ONE / 2);
}

// Mix, diffusion and distance split the energy between direct, early and late sound.
TEST(Reverb, MixWeightsPreserveEnergy)
{
    Rev rev;
    // The complement is interpolated in a 129-point table: near 1.0, where it is steepest, the
    // energy is off by a few tenths of a percent.
    for (int32_t d = 0; d < REV_NDISTS; d++)
        for (int32_t mix = 0; mix < 128; mix++)
            for (int32_t depth : {0, 27, 64, 100, 127}) {
                // The controls and the reflection set are written straight into the state, past
                // onctl(), so rev_mix_weights() has to be called by hand. The table is indexed by
                // model, pan and distance.
                rev.r->ctl[REV_MIX] = mix;
                rev.r->ctl[REV_DEPTH] = depth;
                rev.r->set = rev_refpars[2][3][d];
                rev_mix_weights(rev.r);
                double a = rev.r->dir / (double)ONE, b = rev.r->ref / (double)ONE, c = rev.r->dif / (double)ONE;
                ASSERT_NEAR(a * a + b * b + c * c, 1.0, 5e-3) << mix << " " << depth << " " << d;
            }
    rev.r->ctl[REV_MIX] = 127;  // the synthesizer's default: all wet, no direct sound
    rev.r->ctl[REV_DEPTH] = 127;
    rev_mix_weights(rev.r);
    EXPECT_EQ(rev.r->dir, 0);
    EXPECT_EQ(rev.r->ref, 0);
    EXPECT_EQ(rev.r->dif, ONE);
    EXPECT_EQ(rev_compl(ONE), 0);
    EXPECT_EQ(rev_compl(INT32_MAX), 0);
    EXPECT_EQ(rev_compl(0), ONE);
}

TEST(Reverb, NetworkNormalisationStaysInItsTable)
{
    Rev rev;
    std::vector<int32_t> z(1, 0), l, o;
    for (int32_t m = 0; m < REV_NMODELS; m++)
        for (int32_t decay = 0; decay < 128; decay += 7) {
            // onctl() alone leaves the gains as they were; the one-frame run below brings the
            // targets and norm up to date before they are read.
            rev_plugin_ops.onctl(rev.r, REV_MODEL, m);
            rev_plugin_ops.onctl(rev.r, REV_DECAY, decay);
            rev.run(z, z, l, o);
            for (int b = 0; b < 2; b++) {
                int64_t sum = 0;
                for (int k = 0; k < REV_NLINES; k++) {
                    // The product needs 64 bits. Each square is shifted before it is added, since
                    // shifting the total instead could round differently and pick another table
                    // entry.
                    int64_t g = rev.r->line[k][b].gain.target;
                    sum += (g * g) >> 27;
                }
                // Rounds to the nearest step of 2^17. A sum of 2^27 gives 1024, one past the last
                // entry, hence the limit of 1023.
                int64_t j = (sum + (1 << 16)) >> 17;
                EXPECT_EQ(rev.r->norm[b], rev_dif_norm[std::min<int64_t>(j, 1023)]);
                EXPECT_GT(rev.r->norm[b], 0);
            }
        }
}

TEST(Reverb, ControlUpdates)
{
    Rev rev(R44100);
    std::vector<int32_t> z(1, 0), l, o;
    rev.run(z, z, l, o);
    int32_t delay = rev.r->line[3][1].delay.target;
    rev_plugin_ops.onctl(rev.r, REV_DECAY, 20);  // decay alone moves no delay
    // The marks are pending work and must be read before the next run() handles them.
    EXPECT_EQ(rev.r->marks, (unsigned)(REV_UPD_DECAY | REV_UPD_NETOUT));
    // Still the gain of the old decay, although onctl() has been called; the run below computes
    // the smaller one for 20.
    int32_t gain = rev.r->line[3][1].gain.target;
    rev.run(z, z, l, o);
    EXPECT_EQ(rev.r->line[3][1].delay.target, delay);
    EXPECT_EQ(rev.r->xfade.target, 0);
    EXPECT_LT(std::abs(rev.r->line[3][1].gain.target), std::abs(gain));

    rev_plugin_ops.onctl(rev.r, REV_MODEL, 2);  // a model change crossfades every line
    rev.run(z, z, l, o);
    EXPECT_EQ(rev.r->xfade.target, ONE);
    // The last index is the rate code plus one.
    for (int k = 0; k < REV_NLINES; k++)
        EXPECT_EQ(rev.r->line[k][0].delay.target, rev_delaypars[2][k][1 + R44100]);
    EXPECT_EQ(rev.r->set, rev_refpars[2][8][0]);

    rev_plugin_ops.onctl(rev.r, REV_HIFREQ, 127);  // no damping at all
    rev.run(z, z, l, o);
    for (int k = 0; k < REV_NLINES; k++)
        for (int b = 0; b < 2; b++)
            EXPECT_EQ(rev.r->line[k][b].coef, ONE);
    EXPECT_EQ(rev.r->refcoef, ONE);

    // The low cut acts inside onctl(), so no run() is needed before the checks. It also lowers the
    // wet level, which returns to ONE when the cut is off.
    rev_plugin_ops.onctl(rev.r, REV_LOCUT, 127);
    EXPECT_EQ(rev.r->xcoef, 9910193);
    EXPECT_EQ(rev.r->wet.target, 129174631);
    rev_plugin_ops.onctl(rev.r, REV_LOCUT, 0);
    EXPECT_EQ(rev.r->xcoef, 0);
    EXPECT_EQ(rev.r->wet.target, ONE);

    rev_plugin_ops.onctl(rev.r, REV_PAN, 17);  // out of range: refused
    // Controls are numbered 0 to 8, so 9 is the first invalid number.
    rev_plugin_ops.onctl(rev.r, 9, 1);
    EXPECT_EQ(rev.r->ctl[REV_PAN], 8);
}

// One index step is 2^20 of the argument, and 0 falls on 106. The second and third calls are the
// outermost arguments that stay in the table; one unit further, the index would be -1 or 128,
// which is clamped and logged.
TEST(Reverb, DecayIndexIsClamped)
{
    LogCapture log;
    EXPECT_EQ(rev_t60func(0), 106);
    EXPECT_EQ(rev_t60func(-111848106), 0);
    EXPECT_EQ(rev_t60func(22369621), 127);
    EXPECT_EQ(rev_t60func(-111848107), 0);
    EXPECT_TRUE(log.has("rev_t60func: -1: negative index"));
    // Three whole steps beyond the first excessive argument would be index 131, logged as 128 + 3.
    EXPECT_EQ(rev_t60func(22369622 + (3 << 20)), 127);
    EXPECT_TRUE(log.has("rev_t60func: 128 + 3: index too large"));
}

TEST(Reverb, BuffersLiveBetweenStartAndStop)
{
    size_t before = xmalloc_count();
    aplug_handle h = rev_plugin_ops.init(nullptr, nullptr);
    for (int32_t rate : {R44100, R48000, 14}) {
        ASSERT_EQ(rev_plugin_ops.start(h, rate, 64), 1);
        // init() holds one allocation and start() adds 38, all of which stop() must return. Rate
        // code 14 is the highest accepted; 15 is refused below.
        EXPECT_EQ(xmalloc_count(), before + 1 + 32 + 6);
        rev_plugin_ops.stop(h);
        EXPECT_EQ(xmalloc_count(), before + 1);
    }
    rev_plugin_ops.start(h, R44100, 64);
    rev_plugin_ops.start(h, R48000, 64);  // a second start replaces the buffers
    EXPECT_EQ(xmalloc_count(), before + 1 + 32 + 6);
    // done() is called without stop() here and must free the running buffers as well.
    rev_plugin_ops.done(h);
    EXPECT_EQ(xmalloc_count(), before);
    EXPECT_EQ(rev_plugin_ops.start(h = rev_plugin_ops.init(nullptr, nullptr), 15, 64), 0);
    rev_plugin_ops.done(h);
}

TEST(Reverb, Records)
{
    aplug_info info;
    rev_plugin_ops.info(&info);
    EXPECT_EQ(info.nin, 2);
    EXPECT_EQ(info.nout, 2);
    EXPECT_EQ(info.nctl, 9);
    EXPECT_STREQ(info.preset, "Default");
    EXPECT_STREQ(info.vendor, "Tandrel");
    EXPECT_STREQ(info.product, "Vaskum");
    EXPECT_EQ(info.unused2, 8000);
    EXPECT_EQ(info.version[0] * 100 + info.version[1] * 10 + info.version[2], 158);
    const char *names[9] = {"bypass", "mix", "depth", "model", "pan", "dist", "decay", "hi_freq", "lo_cut"};
    // The mix default here is 83; Rev overrides it with 127.
    const int32_t defs[9] = {0, 83, 27, 1, 8, 0, 82, 83, 0};
    for (int i = 0; i < 9; i++) {
        aplug_ctlinfo ci;
        rev_plugin_ops.ctlinfo(i, &ci);
        EXPECT_STREQ(ci.name, names[i]);
        EXPECT_EQ(ci.defval, defs[i]);
    }
    char t[48] = "";
    rev_plugin_ops.selinfo(REV_PAN, 0, t);
    EXPECT_STREQ(t, "l200");
    rev_plugin_ops.selinfo(REV_DIST, 4, t);
    EXPECT_STREQ(t, "d200");
    EXPECT_EQ(rev_plugin_ops.midi, nullptr);
}

}  // namespace
