// Test fixture: a synthesizer instance on a small bank written into a temporary resource folder
// (a looped 440 Hz sine recorded at 48 kHz, zone pitch 69), with its log at level 2 readable.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../utils/temp_dir.h"
#include "synth/synth_state.h"
#include "synth/tone_kernel.h"
#include "utils/appdata.h"
#include "utils/fatal.h"
#include "utils/xmalloc.h"

// One period of the sine is 1200 / 11 samples: the 1200-sample loop holds 11 periods exactly.
inline std::string sine_raw(double amplitude = 32767)
{
    std::string raw;
    for (int i = 0; i < 1200; i++) {
        int16_t v = (int16_t)std::lround(amplitude * std::sin(2 * M_PI * 11 * i / 1200.0));
        raw += (char)(v & 0xFF);
        raw += (char)((v >> 8) & 0xFF);
    }
    return raw;
}

// A bank of one sine wave map; `patches` holds the patch and drum-key blocks.
inline std::string sine_bank(const std::string &patches)
{
    return "wav sine {\nmap key = 0:127 {\ndata \"sine.raw\"\nloop 1200\npitch 69\n}\n}\n" + patches;
}

// Every control of an engine instance at its default, as the plug-in sets them when it starts the engine.
inline void set_default_controls(aplug_handle h) { aplug_set_default_controls(&synth_plugin_ops, h); }

struct SynthTest : ::testing::Test {
    TempDir dir;
    synth_state *s = nullptr;
    size_t blocks_before = 0;
    int32_t blksz = 256;
    std::vector<std::pair<int32_t, int32_t>> reports;  // setctl calls (index, value)

    static void setctl(void *arg, int32_t ctl, int32_t val) { ((SynthTest *)arg)->reports.push_back({ctl, val}); }
    static void setpreset(void *, const char *) {}
    const aplug_host_ops host = {setctl, setpreset, nullptr};

    void TearDown() override { close(); }

    // Loads the bank and starts an instance with every control at its default, as the plug-in does.
    void open(const std::string &conf, int32_t rate = 8, int32_t block = 256, const std::string &raw = sine_raw())
    {
        blocks_before = xmalloc_count();
        aplug_clear_failed();
        dir.write("Tandrel/Synth/data/sine.raw", raw);
        dir.write("Tandrel/Synth/data/midisyn.conf", conf);
        dir.write("Tandrel-Synth/log2", "");
        appdata_setdirs(dir.str().c_str(), dir.str().c_str());
        synth_plugin_ops.load();
        s = (synth_state *)synth_plugin_ops.init(&host, this);
        ASSERT_NE(s, nullptr);
        blksz = block;
        ASSERT_EQ(synth_plugin_ops.start(s, rate, block), 1);
        set_default_controls(s);
        reports.clear();
    }
    void close()
    {
        if (!s)
            return;
        synth_plugin_ops.stop(s);
        synth_plugin_ops.done(s);
        s = nullptr;
        synth_plugin_ops.unload();
        EXPECT_EQ(xmalloc_count(), blocks_before) << "the engine leaked blocks";
        appdata_setdirs(nullptr, nullptr);
    }
    std::string log() const { return dir.read("Tandrel-Synth/log2"); }

    void midi(std::initializer_list<int> bytes)
    {
        std::vector<uint8_t> b(bytes.begin(), bytes.end());
        synth_plugin_ops.midi(s, b.data(), b.size());
    }
    // Sends off: the output then holds the voices alone.
    void dry()
    {
        synth_plugin_ops.onctl(s, 3, 0);
        synth_plugin_ops.onctl(s, 4, 0);
    }

    struct Stereo {
        std::vector<int32_t> l, r;
    };
    // n frames in calls of `call` frames (the block size by default).
    Stereo render(int32_t n, int32_t call = 0)
    {
        if (call <= 0)
            call = blksz;
        Stereo out{std::vector<int32_t>(n), std::vector<int32_t>(n)};
        for (int32_t off = 0; off < n; off += call) {
            int32_t len = n - off < call ? n - off : call;
            int32_t *bufs[2] = {out.l.data() + off, out.r.data() + off};
            synth_plugin_ops.run(s, nullptr, bufs, len);
        }
        return out;
    }

    int notes() const { return s->nnotes; }
    synth_note *newest(int c) const { return s->chan[c].notes; }
};

// Frequency (cycles per sample) from the rising zero crossings of x[from ..], interpolated.
inline double zero_cross_freq(const std::vector<int32_t> &x, size_t from = 0)
{
    double first = -1, last = -1;
    int cycles = -1;
    for (size_t i = from + 1; i < x.size(); i++)
        if (x[i - 1] < 0 && x[i] >= 0) {
            double t = (double)(i - 1) + (double)-x[i - 1] / ((double)x[i] - x[i - 1]);
            if (first < 0)
                first = t;
            last = t;
            cycles++;
        }
    return cycles > 0 ? cycles / (last - first) : 0;
}

inline int32_t peak(const std::vector<int32_t> &x, size_t from = 0, size_t to = SIZE_MAX)
{
    int64_t m = 0;
    for (size_t i = from; i < x.size() && i < to; i++)
        m = std::max<int64_t>(m, std::llabs(x[i]));
    return (int32_t)m;
}

// The instruction sets the voices can use on this processor; each must give the same samples.
inline std::vector<int> tone_isas()
{
    std::vector<int> v;
    for (int k = 0; k < TONE_NISA; k++)
        if (tone_kernels[k])
            v.push_back(k);
    return v;
}

// Runs f under each of them in turn.
template <class F> void for_each_isa(F f)
{
    const int chosen = tone_isa;
    for (int k : tone_isas()) {
        tone_isa = k;
        f(tone_isa_name[k]);
    }
    tone_isa = chosen;
}
