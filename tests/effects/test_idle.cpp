// Skipping silence: an effect idled over frames of zero input must end in the state that
// processing them would have left, so that what follows sounds the same; the frames it skips
// would have given zeros. Each effect runs beside a twin that processes the same frames.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "fx_fixture.h"
#include "rev/rev.h"
#include "synth/chorus.h"
#include "synth/sat.h"

namespace {

struct Twin {
    const aplug_ops &ops;
    aplug_handle run, idle;
    int32_t nout;
    Twin(const aplug_ops &o, const std::vector<int32_t> &vals) : ops(o)
    {
        run = fx_start(ops, R48000, vals);
        idle = fx_start(ops, R48000, vals);
        aplug_info info;
        ops.info(&info);
        nout = info.nout;
    }
    ~Twin()
    {
        for (aplug_handle h : {run, idle}) {
            ops.stop(h);
            ops.done(h);
        }
    }
    // n frames of x into h; its outputs.
    std::vector<int32_t> process(aplug_handle h, const std::vector<int32_t> &x)
    {
        const int32_t n = (int32_t)x.size();
        std::vector<int32_t> l(n), r(n), a = x, b = x;
        int32_t *in[2] = {a.data(), b.data()}, *out[2] = {l.data(), r.data()};
        ops.run(h, in, out, n);
        if (nout > 1)
            l.insert(l.end(), r.begin(), r.end());
        return l;
    }
    // Both take the same frames.
    void both(const std::vector<int32_t> &x) { EXPECT_EQ(process(run, x), process(idle, x)); }
};

struct Case {
    const char *name;
    const aplug_ops &ops;
    std::vector<int32_t> vals;
    std::function<int(aplug_handle, int32_t)> idle;
    int32_t empty_after;  // zero frames after a sound before the state is empty; -1 never by a count
};

TEST(EffectIdle, IdlingOverSilenceLeavesTheStateProcessingWould)
{
    const Case cases[] = {
        {"saturation", sat_plugin_ops, fx_defaults(sat_plugin_ops), sat_idle, -1},
        {"chorus", chorus_plugin_ops, fx_defaults(chorus_plugin_ops), chorus_idle, CHORUS_RINGLEN},
        {"reverb", rev_plugin_ops, fx_defaults(rev_plugin_ops), rev_idle, -1},
    };
    // Odd lengths that cross the reverb's ramp periods and the chorus's LFO steps.
    const std::vector<int32_t> lengths = {1, 255, 256, 4097, 3000, 7, 20000};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Twin t(c.ops, c.vals);
        auto silence = [&] {
            for (int32_t n : lengths) {
                EXPECT_EQ(t.process(t.run, std::vector<int32_t>(n)), std::vector<int32_t>(t.nout * n));
                ASSERT_EQ(c.idle(t.idle, n), 1);
            }
        };
        silence();  // from the start
        if (c.ops.onctl == rev_plugin_ops.onctl) {
            for (aplug_handle h : {t.run, t.idle})
                c.ops.onctl(h, REV_DECAY, 90);  // an update pending over the silence
        }
        silence();
        t.both(noise(5000, 3));
        if (c.empty_after < 0)
            continue;
        t.both(std::vector<int32_t>(c.empty_after + 100));
        silence();  // once the state is empty again
        t.both(noise(5000, 4));
    }
}

// The saturation's own check: not while its filters or accumulators hold a sound.
TEST(EffectIdle, SaturationRefusesWhileItsStateSounds)
{
    Twin t(sat_plugin_ops, fx_defaults(sat_plugin_ops));
    t.process(t.idle, noise(300, 5));
    EXPECT_EQ(sat_idle(t.idle, 256), 0);
}

}  // namespace
