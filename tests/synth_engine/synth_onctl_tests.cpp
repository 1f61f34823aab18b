// The instance's controls as a host sets them: the patch selector, the channel settings applied to
// every channel, the effects' controls routed to their effect, and indices beyond every control.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "rev/rev.h"
#include "synth/chorus.h"
#include "synth/sat.h"
#include "synth_fixture.h"

namespace {

// Programs 3 and 40 (through the saturation) are defined: the selector reads p003, Flute, Percussions.
const char *two_patches = "patch 40 \"Flute\" {\nfx sat {\nlevel 100\nwave_shape atan\n}\nlayer a {\nwav sine\noutput fx\n}\n}\n"
                          "patch 3 {\nlayer a {\nwav sine\n}\n}\n";

struct OnctlTest : SynthTest {
    void SetUp() override { open(sine_bank(two_patches)); }
    sat_state *sat() const { return (sat_state *)s->fx[FX_SAT]->h; }
    rev_state *rev() const { return (rev_state *)s->fx[FX_REV]->h; }
    chorus_state *cho() const { return (chorus_state *)s->fx[FX_CHO]->h; }
    void expect_programs(const int32_t (&want)[SYNTH_NCHAN], const std::string &what)
    {
        for (int c = 0; c < SYNTH_NCHAN; c++)
            EXPECT_EQ(s->chan[c].program, want[c]) << what << ", channel " << c;
    }
};

TEST_F(OnctlTest, PatchSelectorAppliesItsProgramToEveryChannel)
{
    aplug_ctlinfo ci;
    synth_plugin_ops.ctlinfo(0, &ci);
    ASSERT_EQ(ci.nvals, 3);
    const struct {
        int32_t val, program;
    } cases[] = {{1, 40}, {0, 3}, {2, 127}, {1, 40}};
    for (const auto &c : cases) {
        synth_plugin_ops.onctl(s, 0, c.val);
        int32_t want[SYNTH_NCHAN];
        for (int32_t &p : want)
            p = c.program;
        expect_programs(want, "value " + std::to_string(c.val));
    }
    // The patch through the saturation brought its effect settings along.
    EXPECT_EQ(sat()->level, 100 * 528416);
    EXPECT_EQ(sat()->shape, sat_tabs[1].tab);  // "atan"
    EXPECT_TRUE(reports.empty()) << "a host's own setting is not reported back to it";
    EXPECT_FALSE(aplug_failed());
}

TEST_F(OnctlTest, PatchValuesBeyondTheEnumerationAreIgnored)
{
    synth_plugin_ops.onctl(s, 0, 0);
    midi({0xC5, 40});  // one channel apart, so a wrong program anywhere shows
    int32_t want[SYNTH_NCHAN];
    for (int32_t &p : want)
        p = 3;
    want[5] = 40;
    for (int32_t v : {3, 4, 127, 128, -1, INT32_MIN}) {
        synth_plugin_ops.onctl(s, 0, v);
        expect_programs(want, "value " + std::to_string(v));
    }
    EXPECT_FALSE(aplug_failed());
}

TEST_F(OnctlTest, ChannelSettingsReachEveryChannelWithinRange)
{
    const struct {
        int32_t ctl, val, want;
        int32_t synth_chan::*field;
    } cases[] = {
        {1, 100, 100, &synth_chan::vol}, {2, 30, 30, &synth_chan::pan},  {3, 0, 0, &synth_chan::rev},
        {4, 90, 90, &synth_chan::cho},   {1, 300, 127, &synth_chan::vol}, {2, -4, 0, &synth_chan::pan},
    };
    for (const auto &c : cases) {
        synth_plugin_ops.onctl(s, c.ctl, c.val);
        for (int ch = 0; ch < SYNTH_NCHAN; ch++)
            EXPECT_EQ(s->chan[ch].*c.field, c.want) << "control " << c.ctl << " = " << c.val << ", channel " << ch;
    }
}

TEST_F(OnctlTest, EffectControlsReachTheirEffect)
{
    synth_plugin_ops.onctl(s, 5, 64);  // sat_level
    EXPECT_EQ(sat()->level, 64 * 528416);
    synth_plugin_ops.onctl(s, 9, 0);  // sat_wave_shape
    EXPECT_EQ(sat()->shape, sat_tabs[0].tab);
    synth_plugin_ops.onctl(s, 10, 1);  // rev_bypass: the reverb's first
    EXPECT_EQ(rev()->ctl[REV_BYPASS], 1);
    synth_plugin_ops.onctl(s, 11, 50);  // rev_mix
    EXPECT_EQ(rev()->ctl[REV_MIX], 50);
    synth_plugin_ops.onctl(s, 18, 7);  // rev_lo_cut: the reverb's last
    EXPECT_EQ(rev()->ctl[REV_LOCUT], 7);
    synth_plugin_ops.onctl(s, 19, 10);  // cho_wet_level
    EXPECT_EQ(cho()->wet, 10 * 528416);
    EXPECT_EQ(cho()->dry, 117 * 1056832);
    EXPECT_FALSE(aplug_failed());
}

// The private parameter message (index and value in two 7-bit bytes each) sets the control of that
// index, as the host would; values outside the control's range and unknown indices change nothing.
TEST_F(OnctlTest, ParameterMessageSetsTheControlOfItsIndex)
{
    auto param = [&](int idx, int val) {
        const uint8_t m[] = {0xF0, 0x7D, 0x00, 0x0E, 0x07, (uint8_t)(idx & 127), (uint8_t)(idx >> 7),
                             (uint8_t)(val & 127), (uint8_t)(val >> 7), 0xF7};
        synth_plugin_ops.midi(s, m, sizeof m);
    };
    param(1, 50);
    for (int c = 0; c < SYNTH_NCHAN; c++)
        EXPECT_EQ(s->chan[c].vol, 50) << c;
    param(13, 2);  // rev_model
    EXPECT_EQ(rev()->ctl[REV_MODEL], 2);
    param(19, 10);  // cho_wet_level
    EXPECT_EQ(cho()->wet, 10 * 528416);
    param(0, 1);  // the patch selector's second value: program 40
    EXPECT_EQ(s->chan[0].program, 40);
    const int32_t *shape = sat()->shape;
    param(9, 200);  // sat_wave_shape beyond its 15 shapes: refused, not fatal
    param(13, 3);   // beyond the three models
    param(20, 1);
    param(300, 1);
    EXPECT_EQ(sat()->shape, shape);
    EXPECT_EQ(rev()->ctl[REV_MODEL], 2);
    EXPECT_FALSE(aplug_failed());
}

TEST_F(OnctlTest, IndicesBeyondEveryControlChangeNothing)
{
    // The channels and every effect's state, byte for byte.
    auto snapshot = [&] {
        std::string b((const char *)s->chan, sizeof s->chan);
        b.append((const char *)sat(), sizeof(sat_state));
        b.append((const char *)rev(), sizeof(rev_state));
        b.append((const char *)cho(), sizeof(chorus_state));
        return b;
    };
    const std::string before = snapshot();
    for (int32_t ctl : {20, 21, 1000, -1})
        for (int32_t v : {0, 1, 64})
            synth_plugin_ops.onctl(s, ctl, v);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_FALSE(aplug_failed());
}

}  // namespace
