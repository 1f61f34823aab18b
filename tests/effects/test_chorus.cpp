/*
 * The chorus is run through its operation table, and both the samples it gives and the fields of
 * its state are checked. The wrapper starts an engine at a given rate, each rendering test sets
 * control 0, the wet level, before its one run, and the state is then read directly. The last two
 * tests check the memory held between calls and the plugin's records.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "fx_fixture.h"
#include "rev/fx_tables.h"
#include "synth/chorus.h"
#include "utils/xmalloc.h"

namespace {

struct Chorus {
    chorus_state *c;
    explicit Chorus(int32_t rate) : c((chorus_state *)fx_start(chorus_plugin_ops, rate)) {}
    ~Chorus()
    {
        chorus_plugin_ops.stop(c);
        chorus_plugin_ops.done(c);
    }
    // Runs the chorus on the two inputs and returns the two outputs (added to zero).
    void run(std::vector<int32_t> a, std::vector<int32_t> b, std::vector<int32_t> &l, std::vector<int32_t> &r)
    {
        l.assign(a.size(), 0);
        r.assign(a.size(), 0);
        int32_t *in[2] = {a.data(), b.data()}, *out[2] = {l.data(), r.data()};
        chorus_plugin_ops.run(c, in, out, (int32_t)a.size());
    }
};

TEST(Chorus, VoicesFollowTheSampleRate)
{
    Chorus a(R44100);
    // Right after the start a voice's delay stands at its centre. Depth grows with the rate: 86016
    // * 48000 / 44100 is 93622.86, cut to the 93622 expected of voice 7 below.
    EXPECT_EQ(a.c->voice[0].centre, 180633);
    EXPECT_EQ(a.c->voice[0].delay, 180633u);
    EXPECT_EQ(a.c->voice[0].depth, 86016);
    EXPECT_EQ(a.c->voice[0].period, 1887);
    Chorus b(R48000);
    EXPECT_EQ(b.c->voice[7].centre, 798228);
    EXPECT_EQ(b.c->voice[7].depth, 93622);
    for (int k = 0; k < CHORUS_NVOICES; k++)  // even voices to the right, odd to the left
        EXPECT_EQ(b.c->voice[k].wl == 0, k % 2 == 0) << k;
}

TEST(Chorus, LfoIsOneSinePeriod)
{
    EXPECT_EQ(chorus_lfo[0], 0);
    EXPECT_EQ(chorus_lfo[8], 1 << 27);
    EXPECT_EQ(chorus_lfo[24], -(1 << 27));
    // The second half mirrors the first with the sign turned: entry 8, the positive peak, pairs
    // with entry 24, the negative one.
    for (int i = 1; i < 16; i++)
        EXPECT_EQ(chorus_lfo[i], -chorus_lfo[32 - i]) << i;
}

TEST(Chorus, WetLevelZeroPassesTheInputAtJustUnderOne)
{
    Chorus ch(R48000);
    chorus_plugin_ops.onctl(ch.c, 0, 0);
    // This is 64 below 1 << 27, which the shift by 27 would turn into exactly one. An input of 1
    // << 26 thus comes out as 67108832, which is 32 lower.
    EXPECT_EQ(ch.c->dry, 134217664);
    EXPECT_EQ(ch.c->wet, 0);
    std::vector<int32_t> a = noise(4000, 1), b = noise(4000, 2), l, r;
    ch.run(a, b, l, r);
    for (size_t i = 0; i < a.size(); i++) {
        ASSERT_EQ(l[i], (int32_t)(((int64_t)134217664 * a[i]) >> 27)) << i;
        ASSERT_EQ(r[i], (int32_t)(((int64_t)134217664 * b[i]) >> 27)) << i;
    }
}

TEST(Chorus, FullWetLevelGivesOnlyTheDelayedVoices)
{
    Chorus ch(R44100);
    chorus_plugin_ops.onctl(ch.c, 0, 127);
    EXPECT_EQ(ch.c->dry, 0);
    EXPECT_EQ(ch.c->wet, 67108832);
    std::vector<int32_t> a(4000, 0), b(4000, 0), l, r;
    a[0] = b[0] = 1 << 26;
    ch.run(a, b, l, r);
    // The shortest delay is near 46 samples: nothing comes out before, something after.
    for (int i = 0; i < 40; i++)
        ASSERT_EQ(l[i] | r[i], 0) << i;
    int64_t el = 0, er = 0;
    for (size_t i = 0; i < l.size(); i++) {
        // The product is shifted before it is added, so a sample under 1024 in magnitude counts as
        // nothing: 1023 squared is 1046529, less than 1 << 20.
        el += (int64_t)l[i] * l[i] >> 20;
        er += (int64_t)r[i] * r[i] >> 20;
    }
    EXPECT_GT(el, 0);
    EXPECT_GT(er, 0);
}

TEST(Chorus, RingStoresTheSumOfBothInputs)
{
    Chorus ch(R48000);
    chorus_plugin_ops.onctl(ch.c, 0, 64);
    std::vector<int32_t> s = noise(100, 3), l, r;
    // One buffer feeds both inputs, hence the factor of two below; the wet level does not scale
    // what is stored.
    ch.run(s, s, l, r);
    for (size_t i = 0; i < s.size(); i++)
        ASSERT_EQ(ch.c->ring[i], 2 * s[i]) << i;
}

TEST(Chorus, LoudSumsSaturateAndInterpolateWithoutOverflow)
{
    Chorus ch(R48000);
    chorus_plugin_ops.onctl(ch.c, 0, 127);
    std::vector<int32_t> a(4000), b(4000), l, r;
    for (size_t i = 0; i < a.size(); i++)
        a[i] = b[i] = i % 3 ? (1 << 30) : -(1 << 30) - 5;  // every step between neighbours is full scale
    ch.run(a, b, l, r);
    // Frame 1 sums to 1 << 31, one past INT32_MAX, and frame 3 to -(1 << 31) - 10. Without the
    // extra -5 the negative sum would be exactly INT32_MIN and would need no clamp.
    EXPECT_EQ(ch.c->ring[1], INT32_MAX);
    EXPECT_EQ(ch.c->ring[3], INT32_MIN);
}

// Below full scale the saturated sums change no sample: the checksum the chorus always gave.
TEST(Chorus, NormalLevelsRenderTheSamplesTheyAlwaysHave)
{
    Chorus ch(R48000);
    chorus_plugin_ops.onctl(ch.c, 0, 90);
    std::vector<int32_t> l, r;
    ch.run(noise(20000, 3), noise(20000, 4), l, r);
    uint64_t h = 14695981039346656037ull;
    // The hash depends on order: all of the left output, then the right. The cast to 32 bits keeps
    // a negative sample from spreading its sign over the upper half of h.
    for (const auto *x : {&l, &r})
        for (int32_t v : *x)
            h = (h ^ (uint32_t)v) * 1099511628211ull;
    EXPECT_EQ(h, 13008305715996660839ull);
}

TEST(Chorus, StartStopCyclesFreeTheRing)
{
    size_t before = xmalloc_count();
    aplug_handle h = chorus_plugin_ops.init(nullptr, nullptr);
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(chorus_plugin_ops.start(h, R48000, 64), 1);
        // The handle from init is one allocation and start adds a second; stop gives back only the
        // second, so the handle can be started again.
        EXPECT_EQ(xmalloc_count(), before + 2);
        chorus_plugin_ops.stop(h);
        EXPECT_EQ(xmalloc_count(), before + 1);
    }
    chorus_plugin_ops.start(h, R44100, 64);  // done after a start frees the ring too
    chorus_plugin_ops.done(h);
    EXPECT_EQ(xmalloc_count(), before);
}

TEST(Chorus, Records)
{
    aplug_info info;
    chorus_plugin_ops.info(&info);
    EXPECT_EQ(info.nin, 2);
    EXPECT_EQ(info.nout, 2);
    EXPECT_EQ(info.nctl, 1);
    EXPECT_STREQ(info.preset, "default");
    aplug_ctlinfo ci;
    chorus_plugin_ops.ctlinfo(0, &ci);
    EXPECT_EQ(ci.type, APLUG_CTL_INT);
    EXPECT_EQ(ci.nvals, 128);
    EXPECT_EQ(ci.defval, 127);
    EXPECT_STREQ(ci.name, "wet_level");
    EXPECT_STREQ(ci.label, "Level");
    EXPECT_EQ(chorus_plugin_ops.selinfo, nullptr);
    EXPECT_EQ(chorus_plugin_ops.dump, nullptr);
}

}  // namespace
