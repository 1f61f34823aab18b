/*
 * The saturation is checked from its controls to its output: input filters, shaping curve, output
 * filter and level. The wrapper starts an engine with the default controls, and tests that measure
 * the curve first make the filters transparent, so that what comes out depends on curve and level
 * alone. The curve lookup is also called directly at and beyond the ends of its table, and the
 * last tests cover refused controls and the plugin's records.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "fx_fixture.h"
#include "log_capture.h"
#include "rev/fx_tables.h"
#include "synth/sat.h"

namespace {

struct Sat {
    sat_state *s;
    explicit Sat(int32_t rate = R48000)
        : s((sat_state *)fx_start(sat_plugin_ops, rate, fx_defaults(sat_plugin_ops)))
    {
    }
    ~Sat() { sat_plugin_ops.done(s); }
    // Controls 1 to 3 are the filters and 4 is the curve. The level, control 0, is left at its
    // default of 127, on which the gains expected below rely.
    void transparent(int32_t shape)
    {
        sat_plugin_ops.onctl(s, 1, 0);
        sat_plugin_ops.onctl(s, 2, 127);
        sat_plugin_ops.onctl(s, 3, 127);
        sat_plugin_ops.onctl(s, 4, shape);
    }
    std::vector<int32_t> run(std::vector<int32_t> x)
    {
        std::vector<int32_t> y(x.size(), 0);
        int32_t *in[1] = {x.data()}, *out[1] = {y.data()};
        sat_plugin_ops.run(s, in, out, (int32_t)x.size());
        return y;
    }
};

TEST(Saturation, FilterControls)
{
    Sat sat(R44100);
    EXPECT_EQ(sat.s->hp.coef, sat_filt_pole[R44100][38]);
    EXPECT_EQ(sat.s->lp.coef, sat_filt_pole[R44100][117]);
    EXPECT_EQ(sat.s->level, 127 * 528416);
    sat.transparent(0);
    EXPECT_EQ(sat.s->hp.coef, 0);
    EXPECT_EQ(sat.s->lp.coef, -ONE);
    EXPECT_EQ(sat.s->post.coef, -ONE);
    // Values from a sound bank are not checked: they are bounded, never used as indices.
    sat_plugin_ops.onctl(sat.s, 1, 500);
    // An excess value is clamped to the nearest end of the 128 entries, so 500 acts as 127 and -4
    // as 0.
    EXPECT_EQ(sat.s->hp.coef, sat_filt_pole[R44100][127]);
    sat_plugin_ops.onctl(sat.s, 3, -4);
    EXPECT_EQ(sat.s->post.coef, sat_filt_pole[R44100][0]);
}

// With transparent filters and the "poly" curve (slope 17.0859375 at 0), a small impulse comes
// out 15 samples later with the curve's slope times the output level as its total gain.
TEST(Saturation, SmallImpulseIsDelayedFifteenSamplesAndScaledByTheSlope)
{
    Sat sat;
    sat.transparent(0);
    std::vector<int32_t> x(64, 0);
    // The impulse must be this small to stay where the curve is nearly straight; a larger one
    // would meet a lower slope and the gain would no longer match.
    const int32_t z = ONE / 8192;
    x[0] = z;
    std::vector<int32_t> y = sat.run(x);
    size_t peak = 0;
    int64_t sum = 0;
    for (size_t i = 0; i < y.size(); i++) {
        sum += y[i];
        if (std::abs(y[i]) > std::abs(y[peak]))
            peak = i;
    }
    EXPECT_EQ(peak, 15u);
    double gain = (double)sum / z;
    // The filters spread the impulse over several samples, so its gain is the sum of the output
    // and not the peak. With the level just under 0.5 the expected gain is about 8.54, within 1%.
    EXPECT_NEAR(gain, 17.0859375 * 127 * 528416 / ONE, 0.01 * gain);
    for (size_t i = 31; i < y.size(); i++)  // the kernels reach 15 samples each way
        EXPECT_EQ(y[i], 0) << i;
}

TEST(Saturation, SilenceStaysSilentForEveryShape)
{
    for (int32_t shape = 0; shape < SAT_NSHAPES; shape++) {
        Sat sat;
        sat_plugin_ops.onctl(sat.s, 4, shape);
        std::vector<int32_t> y = sat.run(std::vector<int32_t>(300, 0));
        for (int32_t v : y)
            ASSERT_EQ(v, 0) << sat_tabs[shape].name;
    }
}

TEST(Saturation, LoudSignalStaysBoundedByTheLevel)
{
    Sat sat;
    sat.transparent(8);  // hard_42
    std::vector<int32_t> x(2000);
    // The sine goes half as far again as full scale, so the curve has to limit it; the lower bound
    // below shows that the output does reach the limit.
    for (size_t i = 0; i < x.size(); i++)
        x[i] = (int32_t)(ONE * 1.5 * std::sin(i * 0.05));
    std::vector<int32_t> y = sat.run(x);
    int32_t most = 0;
    for (int32_t v : y)
        most = std::max(most, std::abs(v));
    EXPECT_GT(most, ONE / 2 * 0.9);
    EXPECT_LT(most, ONE / 2 * 1.25);  // level 127 is just under 0.5; the band limit rings a little
}

TEST(Saturation, ShapePointStaysInsideTheTable)
{
    for (int32_t s = 0; s < SAT_NSHAPES; s++) {
        const int32_t *t = sat_tabs[s].tab;
        // Entry 2 stands for -1.0, 514 for 0 and 1026 for +1.0, so a point u lies at 514 + 512 * u
        // / ONE. ONE / 8 gives 514 + 64 = 578. Inputs beyond either end take the end's entry.
        EXPECT_EQ(sat_shape_point(t, ONE), t[1026]);  // +1.0 would read entry 1028
        EXPECT_EQ(sat_shape_point(t, INT32_MAX), t[1026]);
        EXPECT_EQ(sat_shape_point(t, -ONE), t[2]);
        EXPECT_EQ(sat_shape_point(t, INT32_MIN), t[2]);
        EXPECT_EQ(sat_shape_point(t, 0), 0);
        EXPECT_EQ(sat_shape_point(t, ONE / 8), t[578]);  // on an entry the cubic gives the entry
        // Held in 64 bits because prev - 64 would overflow a 32-bit INT32_MIN on the first pass.
        int64_t prev = INT32_MIN;
        for (int32_t u = -ONE - 5000; u <= ONE + 5000; u += 9973) {
            int64_t v = sat_shape_point(t, u);
            ASSERT_GE(v, prev - 64) << sat_tabs[s].name << " " << u;  // increasing, but for rounding
            prev = v;
        }
    }
}

TEST(Saturation, BadControlsAreFatal)
{
    {
        LogCapture log;
        Sat sat;
        // The 15 shapes are numbered 0 to 14, so 15 and -1 are the nearest bad values on each
        // side. Unlike a filter value, a bad shape is not clamped but stops the engine.
        sat_plugin_ops.onctl(sat.s, 4, 15);
        EXPECT_TRUE(log.has("sat_onctl: bad shape number"));
        EXPECT_TRUE(aplug_failed());
        std::vector<int32_t> y = sat.run(std::vector<int32_t>(16, ONE / 4));
        for (int32_t v : y)
            EXPECT_EQ(v, 0);  // the failed engine adds nothing
    }
    {
        LogCapture log;
        Sat sat;
        sat_plugin_ops.onctl(sat.s, 4, -1);
        EXPECT_TRUE(log.has("sat_onctl: bad shape number"));
    }
    {
        LogCapture log;
        Sat sat;
        sat_plugin_ops.onctl(sat.s, 5, 0);
        EXPECT_TRUE(log.has("sat_onctl: 5: bad control number"));
        EXPECT_TRUE(aplug_failed());
    }
    // The failure does not outlast the blocks above, so the tests that follow start without it.
    EXPECT_FALSE(aplug_failed());
}

TEST(Saturation, Records)
{
    aplug_info info;
    sat_plugin_ops.info(&info);
    EXPECT_EQ(info.nin, 1);
    EXPECT_EQ(info.nout, 1);
    EXPECT_EQ(info.nctl, 5);
    const struct {
        const char *name, *label;
        int32_t type, nvals, def;
    } want[5] = {{"level", "Output Level", 1, 128, 127},
                 {"prehp", "Input Hi-Pass Freq", 1, 128, 38},
                 {"prelp", "Input Lo-Pass Freq", 1, 128, 117},
                 {"postlp", "Input Lo-Pass Freq", 1, 128, 117},
                 {"wave_shape", "Wave shape function", 3, 15, 12}};
    for (int i = 0; i < 5; i++) {
        aplug_ctlinfo ci;
        sat_plugin_ops.ctlinfo(i, &ci);
        EXPECT_STREQ(ci.name, want[i].name);
        EXPECT_STREQ(ci.label, want[i].label);
        EXPECT_EQ(ci.type, want[i].type);
        EXPECT_EQ(ci.nvals, want[i].nvals);
        EXPECT_EQ(ci.defval, want[i].def);
    }
    char text[48];
    sat_plugin_ops.selinfo(4, 12, text);
    EXPECT_STREQ(text, "soft_66");
    // A number past the last shape empties the text, replacing the name left by the call before.
    sat_plugin_ops.selinfo(4, 15, text);
    EXPECT_STREQ(text, "");
}

}  // namespace
