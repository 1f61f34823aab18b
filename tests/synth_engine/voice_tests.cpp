// Voices: conversion tables, pitch, gain, envelopes, LFOs, filter, delays and the mix.
#include <gtest/gtest.h>

#include "rev/fx_tables.h"
#include "synth/tone_tables.h"
#include "synth_fixture.h"

namespace {

TEST(VoiceTables, EntriesThatAnchorEveryConversion)
{
    struct {
        const char *what;
        int64_t got, want;
    } cases[] = {
        {"voltab unity", voltab[486], 1 << 27},
        {"voltab half", voltab[468], 1 << 26},
        {"voltab last", voltab[487], 0},
        {"pitchtab first", pitchtab[0], 41285},
        {"pitchtab unity", pitchtab[80], 4194303},
        {"pitchtab octave", pitchtab[92], 8388607},
        {"pitchtab last", pitchtab[151], 253369331},
        {"timetab first", timetab[0], 5},
        {"timetab last", timetab[127], 12288000},
        {"resamp peak", resamptab[256], 100663295},
        {"resamp tail", resamptab[512] | resamptab[515], 0},
        {"sine top", lfo_sine[8], 134217727},
        {"sine bottom", lfo_sine[24], -134217727},
        {"gauss top", lfo_gauss[0], 134217727},
        {"gauss far", lfo_gauss[7] | lfo_gauss[16] | lfo_gauss[25], 0},
        {"filter F", filttab[69][64].F, 7715673},
        {"filter Q", filttab[69][64].Q, 24168776},
        {"filter Q at no resonance", filttab[0][0].Q + filttab[127][0].Q, 4 * FP27_ONE},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(VoiceTables, ConversionsStopAtTheTableEnds)
{
    // Pitch 71 semitones above the zone is index 151 exactly; time 115 at 192 kHz is entry 127.
    EXPECT_EQ(tone_rate(71 * FP20_ONE), 253369331);
    EXPECT_EQ(tone_rate(71 * FP20_ONE - 1), pitchtab[150] + (int32_t)(((int64_t)(pitchtab[151] - pitchtab[150]) * (FP20_ONE - 1)) >> 20));
    EXPECT_EQ(tone_rate(200 * FP20_ONE), 253369331);
    EXPECT_EQ(tone_rate(-200 * FP20_ONE), 41285);
    EXPECT_EQ(tone_rate(0), 4194303);
    EXPECT_EQ(tone_samples(115 * FP20_ONE, 14), 12288000);
    EXPECT_EQ(tone_samples(127 * FP20_ONE, 8), 12288000);
    EXPECT_EQ(tone_samples(0, 7), 1);  // shifted below 0: one sample, never zero
    EXPECT_EQ(tone_samples(121 * FP20_ONE, 8), 6144000);
    filt_coef top = tone_filtcoef(INT32_MAX, INT32_MAX);
    EXPECT_EQ(top.F, filttab[126][126].F + (int32_t)(((int64_t)(filttab[127][126].F - filttab[126][126].F) * (FP20_ONE - 1)) >> 20) +
                         (int32_t)(((int64_t)(filttab[126][127].F - filttab[126][126].F) * (FP20_ONE - 1)) >> 20));
}

TEST(VoiceTables, VolumeSteps)
{
    EXPECT_EQ(synth_steps(0), -359 * FP20_ONE - 1);  // about -120 dB, not -127 steps
    EXPECT_EQ(synth_steps(109), -18 * FP20_ONE);
    EXPECT_EQ(synth_level(synth_steps(127)), FP27_ONE);
    EXPECT_EQ(synth_level(synth_steps(109)), FP27_ONE / 2);
    EXPECT_NEAR(synth_level(synth_steps(0)), voltab[127], 1);  // one unit below entry 127
    EXPECT_GT(voltab[127], 0);
    EXPECT_EQ(synth_level(-486 * FP20_ONE - 1), 0);
    EXPECT_EQ(synth_level(-486 * FP20_ONE), voltab[0]);
    EXPECT_EQ(synth_level(-FP20_ONE / 2), (voltab[485] + voltab[486]) / 2);
}

TEST(VoiceWeight, VelocityShape)
{
    layer l{};
    struct {
        int a, b, c, d, v;
        int32_t want;
    } cases[] = {
        {0, 0, 127, 127, 127, FP27_ONE},  // the default shape: full velocity sounds
        {0, 0, 127, 127, 0, FP27_ONE},
        {10, 20, 30, 40, 9, 0},
        {10, 20, 30, 40, 15, 5 * (FP27_ONE / 10)},
        {10, 20, 30, 40, 30, FP27_ONE},
        {10, 20, 30, 40, 35, (FP27_ONE / 10) * 5},
        {10, 20, 30, 40, 40, 0},
        {64, 64, 64, 64, 64, FP27_ONE},
    };
    for (auto &c : cases) {
        l.shape[0] = c.a, l.shape[1] = c.b, l.shape[2] = c.c, l.shape[3] = c.d;
        EXPECT_EQ(tone_weight(&l, c.v), c.want) << c.a << " " << c.b << " " << c.c << " " << c.d << " v " << c.v;
    }
}

const char *plain_patch = "patch 0 \"Sine\" {\nlayer a {\nwav sine\n}\n}\n";

struct VoiceTest : SynthTest {};

TEST_F(VoiceTest, PitchFollowsKeyAndRate)
{
    struct {
        int32_t rate;
        int key;
        double hz;
    } cases[] = {{8, 69, 440}, {8, 81, 880}, {8, 57, 220}, {11, 69, 440}, {7, 76, 440 * std::exp2(7 / 12.0)}, {7, 69, 440}, {14, 93, 1760}};
    for (auto &c : cases) {
        open(sine_bank(plain_patch), c.rate);
        dry();
        midi({0x90, c.key, 127});
        double sr = rev_rates[c.rate];
        Stereo o = render((int32_t)(sr / 2));
        double hz = zero_cross_freq(o.l, 2000) * sr;
        // Away from 48 kHz the read rate is interpolated linearly between semitones: within 0.75 cent.
        EXPECT_NEAR(1200 * std::log2(hz / c.hz), 0, 0.75) << "rate " << c.rate << " key " << c.key << ": " << hz;
        close();
    }
}

TEST_F(VoiceTest, GainOfAFullScaleSineThroughTheDefaultChain)
{
    open(sine_bank(plain_patch));
    dry();
    midi({0x90, 69, 127});
    Stereo o = render(4800);
    // Master volume -9 steps (0.707), centre pan halves each side; the wave is 16-bit full scale.
    double want = 32767.0 * 4096 * std::exp2(-9 / 18.0) / 2;
    EXPECT_NEAR(peak(o.l, 1000), want, want * 0.01);
    EXPECT_NEAR(peak(o.r, 1000), want, want * 0.01);
    // The filter that is off delays by 3 samples: the first outputs are silent.
    EXPECT_EQ(o.l[0], 0);
    EXPECT_EQ(o.l[1], 0);

    // Volume 109 halves the direct voice, exactly one octave of amplitude, after its 100 ms glide.
    midi({0xB0, 7, 109});
    Stereo h = render(9600);
    EXPECT_NEAR(peak(h.l, 6000), want / 2, want * 0.01);
    // Hard left.
    midi({0xB0, 10, 0});
    Stereo p = render(9600);
    EXPECT_NEAR(peak(p.l, 6000), want, want * 0.01);
    EXPECT_LT(peak(p.r, 6000), want / 1000);
}

TEST_F(VoiceTest, VelocityAndExpressionLowerTheLevelInSteps)
{
    open(sine_bank(plain_patch));
    dry();
    midi({0x90, 69, 127, 0x91, 69, 91});  // 36 steps down: a quarter
    midi({0xB2, 11, 109, 0x92, 69, 127});  // expression 18 steps down: a half
    render(2400);
    int32_t full = s->chan[0].notes->voice[0]->left;
    EXPECT_NEAR(s->chan[1].notes->voice[0]->left, full / 4, full / 400);
    EXPECT_NEAR(s->chan[2].notes->voice[0]->left, full / 2, full / 200);
}

// Times in the bank are time steps: 256 s at step 127, halving every 6 steps.
TEST_F(VoiceTest, EnvelopeAttackAndRelease)
{
    // Attack 0.25 s (step 67) from the floor to full, release 0.125 s (step 61) to the floor.
    open(sine_bank("patch 0 {\nlayer a {\nwav sine\nvol.atime 67\nvol.rtime 61\nvol.rlevel -127\n}\n}\n"));
    dry();
    midi({0x90, 69, 127});
    Stereo a = render(12000);
    int32_t full = peak(a.l, 11000);
    EXPECT_LT(peak(a.l, 0, 200), full / 1000);  // starts from the floor
    EXPECT_GT(peak(a.l, 11000), full * 0.99);
    EXPECT_LT(peak(a.l, 5000, 5200), full * 0.5);  // the ramp runs in volume steps
    midi({0x80, 69, 0});
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(s->chan[0].notes->state, NOTE_RELEASED);
    Stereo r = render(5900);
    EXPECT_EQ(notes(), 1);
    EXPECT_LT(peak(r.l, 5700), full / 1000);
    render(256);
    EXPECT_EQ(notes(), 0) << "the voice ends with its volume release";
}

TEST_F(VoiceTest, NoteOffDuringTheAttackWaitsForTheDecay)
{
    open(sine_bank("patch 0 {\nlayer a {\nwav sine\nvol.atime 67\nvol.dtime 61\nvol.dlevel -18\nvol.rtime 55\n"
                   "vol.rlevel -127\n}\n}\n"));
    dry();
    midi({0x90, 69, 127});
    render(1000);
    midi({0x80, 69, 0});
    tone *t = s->chan[0].notes->voice[0];
    EXPECT_EQ(t->env[PAR_VOL].stage, ENV_ATTACK);
    render(12000 + 6000 - 1000 - 10);
    EXPECT_EQ(t->env[PAR_VOL].stage, ENV_DECAY);
    render(20);
    EXPECT_EQ(t->env[PAR_VOL].stage, ENV_RELEASE);
    render(3000 + 256);
    EXPECT_EQ(notes(), 0);
}

TEST_F(VoiceTest, HeldReleaseAndSustainEndingAtTheReleaseLevel)
{
    // rtime 127 holds after note-off; a sustain segment that ends at the release level ends the voice.
    open(sine_bank("patch 0 {\nlayer a {\nwav sine\nvol.rtime 127\n}\n}\n"
                   "patch 1 {\nlayer a {\nwav sine\nvol.stime 55\nvol.slevel -40\nvol.rlevel -40\n}\n}\n"));
    midi({0x90, 60, 100, 0x80, 60, 0});
    render(48000);
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(s->chan[0].notes->voice[0]->env[PAR_VOL].stage, ENV_RELEASE);
    midi({0xC1, 1, 0x91, 60, 100});
    render(3000 + 256);
    EXPECT_EQ(s->chan[1].notes, nullptr);
}

TEST_F(VoiceTest, UnloopedWaveEndsTheVoice)
{
    open("wav once {\nmap {\ndata \"sine.raw\"\npitch 69\n}\n}\npatch 0 {\nlayer a {\nwav once\n}\n}\n");
    midi({0x90, 69, 127});
    render(1199);
    EXPECT_EQ(notes(), 1);
    render(256);
    EXPECT_EQ(notes(), 0);
}

TEST_F(VoiceTest, StartDelayAndLfoPeriodFollowTheTempo)
{
    // One beat at 120 beats per minute; an LFO of 24 ticks (a quarter note) on the pitch.
    open(sine_bank("patch 0 {\nlayer a {\nwav sine\ndelay 24\npitch.lfoticks 24\n}\n}\n"
                   "patch 1 {\ntempo 20\nlayer a {\nwav sine\ndelay 9600\npitch.lfoticks 9600\n}\n}\n"));
    dry();
    midi({0x90, 69, 127});
    tone *t = s->chan[0].notes->voice[0];
    EXPECT_EQ(t->delay, 24000);
    EXPECT_EQ(t->lfo[PAR_PITCH].sps, 750);
    Stereo o = render(24000 + 4800);
    EXPECT_EQ(peak(o.l, 0, 24000), 0);
    EXPECT_GT(peak(o.l, 24000), 1 << 20);
    // Products beyond 32 bits: 9600 ticks of 3 s beats.
    midi({0xC1, 1, 0x91, 69, 127});
    t = s->chan[1].notes->voice[0];
    EXPECT_EQ(t->delay, 57600000);
    EXPECT_EQ(t->lfo[PAR_PITCH].sps, 1800000);
}

TEST_F(VoiceTest, FreeRunningLfoHasAMinimumPeriod)
{
    open(sine_bank("patch 0 {\nlayer a {\nwav sine\npitch.lfotime 1\npitch.lfo 1\n}\n}\n"));
    midi({0x90, 69, 127});
    tone *t = s->chan[0].notes->voice[0];
    EXPECT_EQ(t->lfo[PAR_PITCH].sps, 4000 / 32);  // 1/12 s
    EXPECT_EQ(t->lfo[PAR_PITCH].rem, 4000 % 32);
    EXPECT_EQ(t->lfo[PAR_PITCH].div, 32);
}

TEST_F(VoiceTest, ModulationDrivesAPitchVibrato)
{
    open(sine_bank(plain_patch));
    dry();
    midi({0xB0, 1, 127, 0x90, 69, 127});
    // Default: modulation 127 gives a vibrato of depth 127/128 semitone at a 0.25 s period.
    Stereo o = render(48000);
    double lo = 1e9, hi = 0;
    for (size_t from = 4800; from + 1200 <= o.l.size(); from += 600) {
        std::vector<int32_t> w(o.l.begin() + from, o.l.begin() + from + 1200);
        double hz = zero_cross_freq(w) * 48000;
        lo = std::min(lo, hz);
        hi = std::max(hi, hz);
    }
    EXPECT_GT(1200 * std::log2(hi / 440), 60);
    EXPECT_LT(1200 * std::log2(lo / 440), -60);
    EXPECT_LT(1200 * std::log2(hi / lo), 200);
}

TEST_F(VoiceTest, PitchBendGlidesToTwoSemitones)
{
    open(sine_bank(plain_patch));
    dry();
    midi({0x90, 69, 127, 0xE0, 0x7F, 0x7F});
    tone *t = s->chan[0].notes->voice[0];
    EXPECT_LT(t->rate, 4194304);
    render(4800 + 1);  // 100 ms
    EXPECT_NEAR(t->rate, tone_rate(2 * FP20_ONE - 32), 2000);
    Stereo o = render(9600);
    EXPECT_NEAR(1200 * std::log2(zero_cross_freq(o.l) * 48000 / 440), 200 * 8191 / 8192.0, 0.5);
}

// Lowpass and highpass at key 57 (220 Hz) against the 440 Hz sine.
TEST_F(VoiceTest, FilterTypesShapeTheSpectrum)
{
    struct {
        const char *type;
        int key;
        double lo, hi;  // gain against the filter that is off
    } cases[] = {
        {"lowpass", 45, 0.0, 0.3},  {"lowpass", 100, 0.9, 1.1}, {"highpass", 100, 0.0, 0.3},
        {"highpass", 45, 0.9, 1.1}, {"bandpass", 69, 0.5, 1.5}, {"bandrej", 69, 0.0, 0.3},
    };
    open(sine_bank(plain_patch));
    dry();
    midi({0x90, 69, 127});
    double off = peak(render(4800).l, 2400);
    close();
    for (auto &c : cases) {
        open(sine_bank("patch 0 {\nlayer a {\nwav sine\nfilt " + std::string(c.type) + "\ncut.base " +
                       std::to_string(c.key) + "\nres.base 20\n}\n}\n"));
        dry();
        midi({0x90, 69, 127});
        double g = peak(render(9600).l, 4800) / off;
        EXPECT_GE(g, c.lo) << c.type << " " << c.key;
        EXPECT_LE(g, c.hi) << c.type << " " << c.key;
        close();
    }
}

// A resonant filter at the wave's own frequency goes far beyond 32 bits: it clips, never wraps.
TEST_F(VoiceTest, ResonantFilterAndBusesSaturate)
{
    open(sine_bank("patch 0 {\nlayer a {\nwav sine\nfilt lowpass\ncut.base 69\nres.base 127\n}\n}\n"
                   "patch 1 {\nlayer a {\nwav sine\nvol.base 136\n}\nlayer b {\nwav sine\nvol.base 136\n}\n"
                   "layer c {\nwav sine\nvol.base 136\n}\nlayer d {\nwav sine\nvol.base 136\n}\n}\n"));
    dry();
    midi({0x90, 69, 127});
    Stereo o = render(48000);
    EXPECT_GT(peak(o.l), INT32_MAX / 4);
    int64_t jump = 0;
    for (size_t i = 1; i < o.l.size(); i++)
        jump = std::max<int64_t>(jump, std::llabs((int64_t)o.l[i] - o.l[i - 1]));
    EXPECT_LT(jump, 1LL << 30) << "a wrapped sample jumps across the range";
    close();

    // 24 notes of 4 full-gain layers in unison sum to about 50 times full scale.
    open(sine_bank("patch 1 {\nlayer a {\nwav sine\nvol.base 136\n}\nlayer b {\nwav sine\nvol.base 136\n}\n"
                   "layer c {\nwav sine\nvol.base 136\n}\nlayer d {\nwav sine\nvol.base 136\n}\n}\n"));
    dry();
    synth_plugin_ops.onctl(s, 0, 0);
    for (int c = 0; c < 12; c++)
        midi({0x90 | c, 69, 127, 0x90 | c, 69, 127});
    o = render(4800);
    size_t clipped = 0, wrong = 0;
    for (size_t i = 1000; i < o.l.size(); i++) {
        double want = std::sin(2 * M_PI * 440 * (i - 3 - 4) / 48000.0);  // kernel and filter delays
        clipped += std::llabs(o.l[i]) > INT32_MAX - (1 << 16);  // the sends' returns add a trace
        wrong += (want > 0.2 && o.l[i] < 0) || (want < -0.2 && o.l[i] > 0);
    }
    EXPECT_GT(clipped, 1000u);
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
