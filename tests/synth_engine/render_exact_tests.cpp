// The voice renderer's exact output. Its samples are the sound a bank was tuned by ear for: any
// rewrite of the per-sample path (resampling, filter, ramps, mixing) must reproduce them bit for
// bit. Each case renders a few voices over several pitches into the four buses and compares a
// checksum of every sample with the one the renderer gave before its kernel was vectorised, with
// each version of the resampling kernel the processor can run.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "synth/tone_kernel.h"
#include "synth/tone_tables.h"
#include "synth_fixture.h"

namespace {

struct RenderExactTest : SynthTest {
    int64_t sounding = 0;  // nonzero left samples: a case that renders silence proves nothing
    // FNV-1a over the samples.
    static void hash(uint64_t &h, const std::vector<int32_t> &x)
    {
        for (int32_t v : x)
            for (int b = 0; b < 32; b += 8) {
                h ^= ((uint32_t)v >> b) & 0xFF;
                h *= 1099511628211ull;
            }
    }

    // Renders every voice for n frames in calls of `call`, into the main buses (left, right,
    // reverb, chorus) and the saturation input, and hashes them.
    void render_voices(uint64_t &h, int32_t n, int32_t call) { render_voices(h, n, std::vector<int32_t>{call}); }
    // The same in calls whose lengths go round `calls`.
    void render_voices(uint64_t &h, int32_t n, const std::vector<int32_t> &calls)
    {
        for (int32_t off = 0, j = 0, len; off < n; off += len, j++) {
            const int32_t call = calls[j % calls.size()];
            len = n - off < call ? n - off : call;
            std::vector<std::vector<int32_t>> b(5, std::vector<int32_t>(len));
            const tone_bus main_bus = {{b[0].data(), b[1].data(), b[2].data(), b[3].data()}};
            const tone_bus fx_bus = {{b[4].data(), b[4].data(), b[2].data(), b[3].data()}};
            synth_voices_render(s, &main_bus, &fx_bus, len);
            for (auto &x : b)
                hash(h, x);
            for (int32_t v : b[0])
                sounding += v != 0;
        }
    }
};

// Sharing is only a shortcut: a note's voices render the same samples each on its own, also when
// a later voice stands at the first one's phase and kernel step with a shorter history.
TEST_F(RenderExactTest, SharedResamplingChangesNoSample)
{
    open(sine_bank("patch 0 {\nlayer a {\nwav sine\n}\nlayer b {\nwav sine\ndelay 1\nfilt lowpass\n"
                   "cut.base 90\nres.base 50\n}\n}\n"));
    synth_state *alone = (synth_state *)synth_plugin_ops.init(&host, this);
    ASSERT_NE(alone, nullptr);
    ASSERT_EQ(synth_plugin_ops.start(alone, 8, blksz), 1);
    aplug_info info;
    synth_plugin_ops.info(&info);
    for (int i = 0; i < info.nctl; i++) {  // the controls open() gave the first instance
        aplug_ctlinfo ci;
        synth_plugin_ops.ctlinfo(i, &ci);
        synth_plugin_ops.onctl(alone, i, ci.defval);
    }
    const uint8_t on[] = {0x90, 100, 127};
    for (synth_state *x : {s, alone})
        synth_plugin_ops.midi(x, on, sizeof on);
    auto compare = [&](int32_t n) {
        std::vector<std::vector<int32_t>> shared(2, std::vector<int32_t>(n)), own(2, std::vector<int32_t>(n));
        const tone_bus a = {{shared[0].data(), shared[1].data(), shared[0].data(), shared[1].data()}};
        const tone_bus b = {{own[0].data(), own[1].data(), own[0].data(), own[1].data()}};
        ASSERT_TRUE(synth_note_render(s, s->chan[0].notes, &a, &a, n));
        for (tone *t : alone->chan[0].notes->voice) {
            if (t) {
                ASSERT_TRUE(tone_render(alone, t, &b, n, nullptr, nullptr));
            }
        }
        EXPECT_EQ(shared, own);
    };
    compare(1500);  // the second voice starts after 1000 samples
    for (synth_state *x : {s, alone}) {
        tone *lead = x->chan[0].notes->voice[0], *late = x->chan[0].notes->voice[1];
        ASSERT_LT(late->taken, lead->taken);
        late->phase = lead->phase;
        late->rate = lead->rate;
        late->rate_inc = lead->rate_inc;
    }
    compare(256);
    synth_plugin_ops.stop(alone);
    synth_plugin_ops.done(alone);
}

// With the filter off a run's samples past its fourth come straight from its input: runs cut
// short by calls of every length, by events and by the renderer's pieces must hand the filter's
// states on as the recursion does. The checksum is the one the recursion gave sample by sample.
TEST_F(RenderExactTest, FilterOffInShortCallsRendersTheSamplesItAlwaysHas)
{
    const uint8_t on[] = {0x90, 57, 127, 0x90, 69, 100, 0x90, 100, 127};
    for_each_isa([&](const char *isa) {
        open(sine_bank("patch 0 {\nlayer a {\nwav sine\nvol.atime 50\npitch.lfo 0.5\npitch.lfotime 40\n}\n"
                       "layer b {\nwav sine\npitch.base 64.37\n}\n}\n"));
        synth_plugin_ops.midi(s, on, sizeof on);
        uint64_t h = 14695981039346656037ull;
        sounding = 0;
        render_voices(h, 4000, {1, 2, 3, 4, 5, 6, 7, 130});
        EXPECT_EQ(h, 14605502232301844217ull) << isa;
        EXPECT_GT(sounding, 1000);
        close();
    });
}

// The sum as the kernel is defined: the table interpolated between its positions, tap by tap.
int64_t kernel_sum(const int32_t *hist, int64_t d, int32_t c, int32_t last)
{
    int64_t acc = 0;
    for (; d <= last; d += c, hist++) {
        int64_t i = d >> 21, frac = d & ((1 << 21) - 1);
        acc += (resamptab[i] + ((frac * (resamptab[i + 1] - resamptab[i])) >> 21)) * *hist;
    }
    return acc;
}

TEST(ResamplingKernel, EveryVersionGivesTheDefinedSum)
{
    std::mt19937 rng(11);
    std::vector<int32_t> hist(TONE_HIST + KERNEL_PAD);
    for (int32_t &h : hist)
        h = (int32_t)(rng() % 65536) * 32 - 32768 * 32;
    // From unity (8 taps) to the fastest rate (483 taps, in rounds of at most 256), and every
    // tail length of the 8-lane version.
    const int32_t c_min = (int32_t)((1LL << 49) / 253369331), c_max = FP27_ONE;
    std::vector<int32_t> steps = {c_max, c_max - 1, 1 << 26, (1 << 22) + 1, 1 << 22, c_min};
    for (int i = 0; i < 3000; i++)
        steps.push_back(c_min + (int32_t)(rng() % (uint32_t)(c_max - c_min)));
    auto table = std::make_unique<tone_ktab>();
    for (int32_t c : steps) {
        const bool tabled = c >= KTAB_MIN_C && c < FP27_ONE;
        if (tabled)
            tone_ktab_make(table.get(), c);
        for (int32_t d : {0, c - 1, (int32_t)(rng() % (uint32_t)c)}) {
            int32_t last = KERNEL_END;
            if (c <= KERNEL_END / TONE_HIST && d + (TONE_HIST - 1) * (int64_t)c < KERNEL_END)
                last = d + (TONE_HIST - 1) * c;
            int64_t want = kernel_sum(hist.data(), d, c, last);
            for (int k : tone_isas())
                ASSERT_EQ(tone_kernels[k](hist.data(), d, c, last), want) << tone_isa_name[k] << " c " << c << " d " << d;
            for (int k : tone_isas()) {  // through the step's table, where the voices use one
                if (tabled && last == KERNEL_END && tone_ktab_kernels[k]) {
                    ASSERT_EQ(tone_ktab_kernels[k](hist.data(), d, table.get()), want)
                        << tone_isa_name[k] << " table, c " << c << " d " << d;
                }
            }
        }
    }
}

// The MIDI bytes sent before each stretch of frames.
struct Step {
    std::vector<int> midi;
    int32_t frames;
};

TEST_F(RenderExactTest, VoicesOverThePitchRangeRenderTheSamplesTheyAlwaysHave)
{
    const std::string resonant = "filt lowpass\ncut.base 84\nres.base 110\ncut.atime 55\ncut.ilevel -30\n"
                                 "cut.lfo 12\ncut.lfotime 40\nres.lfo 10\nres.lfotime 37\n";
    struct {
        const char *what;
        std::string patches;
        int32_t rate, call;
        std::vector<Step> steps;
        uint64_t want;
    } cases[] = {
        // Below unity, unity, one to three octaves up and between; then a bend glides every rate
        // (the kernel's width changes sample by sample) and modulation adds a vibrato.
        {"filter off, keys 45 to 108, bend and vibrato",
         "patch 0 {\nlayer a {\nwav sine\n}\n}\n", 8, 256,
         {{{0x90, 45, 127, 0x90, 69, 100, 0x90, 81, 90, 0x90, 93, 127, 0x90, 105, 80, 0x90, 108, 127}, 3000},
          {{0xE0, 0x00, 0x70}, 6000},
          {{0xB0, 1, 100, 0xE0, 0x00, 0x10}, 9000}},
         1479407764555368789ull},
        // A resonant low-pass whose cutoff and resonance ramp with an envelope and LFOs, two layers
        // panned apart and 37 cents apart, in calls of an odd length.
        {"resonant low-pass with moving coefficients, two layers",
         "patch 0 {\nlayer a {\nwav sine\npan.base 20\n" + resonant + "}\nlayer b {\nwav sine\npan.base 110\n" +
             resonant + "pitch.base 64.37\n}\n}\n",
         8, 97,
         {{{0x90, 57, 127, 0x90, 76, 110, 0x90, 100, 127, 0x90, 117, 64}, 12000}},
         17118119525040073699ull},
        // 8 kHz: the highest keys read beyond 32 wave samples per output sample and the kernel
        // wraps around the history.
        {"8 kHz, kernel wider than the history, high-pass",
         "patch 0 {\nlayer a {\nwav sine\nfilt highpass\ncut.base 40\nres.base 60\n}\n}\n", 0, 256,
         {{{0x90, 127, 127, 0x90, 120, 127, 0x90, 100, 127, 0x90, 69, 127}, 4000}},
         14835570312465179421ull},
        {"192 kHz below unity, band-pass and peak",
         "patch 0 {\nlayer a {\nwav sine\nfilt bandpass\ncut.base 70\nres.base 90\n}\n"
         "layer b {\nwav sine\nfilt peak\ncut.base 60\nres.base 120\n}\n}\n",
         14, 256,
         {{{0x90, 69, 127, 0x90, 100, 127, 0x90, 127, 127}, 9000}},
         460827478425661953ull},
        // Envelopes, a start delay, note-offs into the release, an unlooped wave that runs out, a
        // notch and a layer through the saturation.
        {"envelopes, delay, release, unlooped end, notch, effect bus",
         "wav once {\nmap {\ndata \"sine.raw\"\npitch 69\n}\n}\n"
         "patch 0 {\nfx sat {\n}\nlayer a {\nwav sine\nvol.atime 50\nvol.dtime 48\nvol.dlevel -20\nvol.rtime 45\n"
         "vol.rlevel -127\npitch.atime 44\npitch.ilevel 3\n}\nlayer b {\nwav once\ndelay 3\nfilt bandrej\n"
         "cut.base 90\nres.base 40\n}\nlayer c {\nwav sine\noutput fx\npan.atime 50\npan.ilevel 0\n}\n}\n",
         8, 256,
         {{{0x90, 60, 127, 0x90, 88, 70, 0x90, 98, 127}, 3000},
          {{0x80, 60, 0, 0x80, 98, 0}, 2000},
          {{0x90, 104, 127, 0xB0, 10, 0}, 6000}},
         8279862081029815084ull},
        // Four layers of one wave: the same resampling until their own envelopes, delay and
        // LFO part their read rates.
        {"layers of one wave, parted by envelopes, delay and LFO",
         "patch 0 {\nlayer a {\nwav sine\nfilt lowpass\ncut.base 80\nres.base 60\nvol.atime 50\n}\n"
         "layer b {\nwav sine\npan.base 10\nvol.dtime 45\nvol.dlevel -10\n}\nlayer c {\nwav sine\ndelay 1\n}\n"
         "layer d {\nwav sine\npitch.lfo 0.5\npitch.lfotime 40\n}\n}\n",
         8, 256,
         {{{0x90, 69, 127, 0x90, 100, 110, 0x90, 117, 127}, 3000},
          {{0xB0, 1, 90}, 5000},
          {{0xE0, 0x00, 0x60}, 4000},
          {{0x80, 69, 0, 0x80, 100, 0}, 3000}},
         6959140518637646027ull},
    };
    for_each_isa([&](const char *isa) {
        for (auto &c : cases) {
            open(sine_bank(c.patches), c.rate);
            uint64_t h = 14695981039346656037ull;
            sounding = 0;
            for (const Step &st : c.steps) {
                std::vector<uint8_t> m(st.midi.begin(), st.midi.end());
                synth_plugin_ops.midi(s, m.data(), m.size());
                render_voices(h, st.frames, c.call);
            }
            EXPECT_EQ(h, c.want) << c.what << ", " << isa;
            EXPECT_GT(sounding, 1000) << c.what;
            close();
        }
    });
}

}  // namespace
