// The whole instance's output over the voice benchmark's cases: voices, saturation, reverb and
// chorus, through note-offs into the effects' tails, silence and a second chord. Speed work on any
// of them must reproduce every sample; each case's hash of the stereo output is the one the
// instance gave before that work, with the voices' loop for each instruction set.
#include <gtest/gtest.h>

#include <vector>

#include "../../bench/voices_bank.h"
#include "synth_fixture.h"

namespace {

struct RenderHashTest : SynthTest {
    uint64_t h = 14695981039346656037ull;  // FNV-1a over the samples
    int64_t sounding = 0;
    void blocks(int count)
    {
        for (int b = 0; b < count; b++) {
            Stereo o = render(256);
            for (const auto *x : {&o.l, &o.r})
                for (int32_t v : *x) {
                    sounding += v != 0;
                    for (int k = 0; k < 32; k += 8) {
                        h ^= ((uint32_t)v >> k) & 0xFF;
                        h *= 1099511628211ull;
                    }
                }
        }
    }
    void send(const std::vector<uint8_t> &m) { synth_plugin_ops.midi(s, m.data(), m.size()); }
};

// Every case of the benchmark: the chord for 12 blocks, its release for 12 more.
TEST_F(RenderHashTest, BenchmarkCasesRenderTheSamplesTheyAlwaysHave)
{
    struct Case {
        int voices, up, res, same;
        uint64_t want;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 4758048667535198393ull},
        {16, 0, 0, 0, 15140292027639081327ull},
        {64, 0, 0, 0, 5892639272678623864ull},
        {128, 0, 0, 0, 2847227559457704570ull},
        {1, 3, 0, 0, 10708513570019238299ull},
        {16, 3, 0, 0, 4471273916073224946ull},
        {64, 3, 0, 0, 5465920994274405266ull},
        {128, 3, 0, 0, 3650436999869034591ull},
        {1, 0, 1, 0, 16345261343286935923ull},
        {16, 0, 1, 0, 2125175142536352806ull},
        {64, 0, 1, 0, 8212181434931504434ull},
        {128, 0, 1, 0, 7772838896609472690ull},
        {1, 3, 1, 0, 5153856470259149323ull},
        {16, 3, 1, 0, 2809798094449479978ull},
        {64, 3, 1, 0, 1942311202379772162ull},
        {128, 3, 1, 0, 8631338979270573204ull},
        {128, 0, 0, 1, 14398469407485459944ull},
        {128, 3, 0, 1, 7416224672741692744ull},
        {128, 0, 1, 1, 16548148881577688194ull},
        {128, 3, 1, 1, 17313421110494737333ull},
    };
    for_each_isa([&](const char *isa) {
        for (const Case &c : cases) {
            open(voices_conf(), 8, 256, voices_raw());
            h = 14695981039346656037ull;
            sounding = 0;
            for (int ch = 0; ch < 16; ch++)
                send({(uint8_t)(0xC0 | ch), voices_program(c.voices, c.res, c.same)});
            send(voices_chord(c.voices, c.up));
            blocks(12);
            send(voices_chord(c.voices, c.up, 0x80));
            blocks(12);
            EXPECT_EQ(h, c.want) << c.voices << " voices, " << c.up << " octaves up, resonant " << c.res
                                 << ", same pitch " << c.same << ", " << isa;
            EXPECT_GT(sounding, 10000);
            close();
        }
    });
}

// The effects' quiet stretches: silence from the start with a reverb change in it, a chord through
// the saturation and the sends, a silence long enough for the chorus to empty its whole delay line
// (the reverb's tail goes on), then another chord.
TEST_F(RenderHashTest, EffectsThroughSilenceAndBackRenderTheSamplesTheyAlwaysHave)
{
    for_each_isa([&](const char *isa) {
    open(voices_conf(), 8, 256, voices_raw());
    h = 14695981039346656037ull;
    sounding = 0;
    blocks(20);
    EXPECT_EQ(sounding, 0);
    synth_plugin_ops.onctl(s, 3, 90);  // the reverb send of every channel
    blocks(20);
    send({0xC0, 6, 0xC1, 1});
    send({0x90, 69, 127, 0x91, 76, 100, 0x91, 81, 90});
    blocks(10);
    send({0x80, 69, 0, 0x81, 76, 0, 0x81, 81, 0});
    blocks(300);
    send({0x90, 74, 120, 0x91, 57, 110});
    blocks(10);
    EXPECT_EQ(h, 8069386557189991305ull) << isa;
    EXPECT_GT(sounding, 10000);
    close();
    });
}

}  // namespace
