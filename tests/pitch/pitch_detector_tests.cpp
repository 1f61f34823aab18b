// The audio pitch detector fed block by block with synthetic audio, and the notes its tracking emits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pitch_signals.h"
#include "../support/pitch_clock.h"
#include "processor/pitch.h"

using namespace pitch_signals;
using Messages = std::vector<std::vector<unsigned char>>;

namespace {

const Pitch_clock_standing standing_clock;

constexpr double fs44 = 44100.0;

// A detector switched on, fed one 512-sample window at a time at 44.1 kHz.
struct Rig {
  Pitch p{1};
  Rig() {
    p.opt_detect_pitch = 1;
    p.Prepare_to_play(fs44, 512);
  }
  // One analysis window of 512 samples (one block at the default fmin).
  void Window(const std::vector<float>& x) { p.Detect_pitch(x.data(), 512, fs44, 0); }
  void Silence() { Window(std::vector<float>(512, 0.0f)); }
  void Sine(double pitch, double amplitude = 0.05) {
    Window(Tone(440.0 * std::pow(2.0, (pitch - 69.0) / 12.0), fs44, 512, 1, amplitude));
  }
  Messages Take() {
    Messages m = p.L_midi;
    p.L_midi.clear();
    return m;
  }
  // The velocity the Part's power rule gives for a window of 512 samples.
  int Velocity_of(const std::vector<float>& x) {
    double e = 0;
    for (int i = 5; i < 256; i++) e += double(x[i]) * x[i];
    return std::min(127, std::max(0, int((std::log(e / 251) - p.I0) * p.a_vel)));
  }
};

struct Detector : ::testing::Test, Rig {};

Messages Note_start(int key, int bend, int velocity) {
  return {{0xB0, 0x0E, 0x02}, {0xE0, (unsigned char)(bend % 128), (unsigned char)(bend / 128)},
          {0x90, (unsigned char)key, (unsigned char)velocity}, {0xB0, 0x02, (unsigned char)velocity}};
}

std::vector<unsigned char> Last_bend(const Messages& m) {
  for (size_t i = m.size(); i-- > 0;)
    if (m[i][0] == 0xE0) return m[i];
  ADD_FAILURE() << "no bend";
  return {};
}

}  // namespace

TEST(PitchCorrel2, SumsSquaredDifferencesAndRejectsSegmentsPastTheEnd) {
  const std::vector<double> V = {1, 2, 4, 7, 11};
  EXPECT_DOUBLE_EQ(Pitch::correl2(V, 1, 4), 1 + 4 + 9 + 16);
  EXPECT_DOUBLE_EQ(Pitch::correl2(V, 2, 3), 9 + 25 + 49);
  EXPECT_DOUBLE_EQ(Pitch::correl2(V, 0, 5), 0.0);
  EXPECT_DOUBLE_EQ(Pitch::correl2(V, 3, 0), 0.0);
  testing::internal::CaptureStdout();
  EXPECT_DOUBLE_EQ(Pitch::correl2(V, 3, 3), 1.0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Pitch::correl2(), error: iTmax+itau > V.size()\n");
}

// The detector takes the difference function of a whole window by FFT; it must equal correl2 at every lag.
TEST(PitchDifference, EqualsCorrel2AtEveryLag) {
  for (int W : {512, 1000, 1536}) {
    Pitch p(1);
    std::vector<float> noise = Noise(W), tone = Tone(187.0, fs44, W, 8, 0.4);
    for (const auto* x : {&noise, &tone}) {
      p.L_analysis.assign(x->begin(), x->end());
      p.N_half = W / 2;
      p.Difference_function();
      ASSERT_EQ(int(p.L_diff.size()), W / 2);
      for (int lag = 0; lag < W / 2; lag++)
        ASSERT_NEAR(p.L_diff[lag], Pitch::correl2(p.L_analysis, lag, W / 2), 1e-9) << "W=" << W << " lag=" << lag;
    }
  }
}

TEST_F(Detector, GathersBlocksIntoWindowsOfTwoPeriodsOfFmin) {
  std::vector<float> block(128, 0.0f);
  p.Detect_pitch(block.data(), 128, fs44, 0);
  EXPECT_EQ(p.K_blocks, 3);  // ceil(2 * 44100 / (128 * 260))
  EXPECT_EQ(p.L_acc.size(), 384u);
  EXPECT_EQ(p.new_analysis, 0);
  p.Detect_pitch(block.data(), 128, fs44, 0);
  EXPECT_EQ(p.new_analysis, 0);
  p.Detect_pitch(block.data(), 128, fs44, 0);
  EXPECT_EQ(p.new_analysis, 1);
  EXPECT_EQ(p.i_block, 0);

  Sine(69.0);  // a new block size restarts the gathering
  EXPECT_EQ(p.K_blocks, 1);
  EXPECT_EQ(p.N_half, 256);
  EXPECT_EQ(p.lag_min, 14);
  EXPECT_EQ(p.L_signal.size(), 512u);
}

TEST(PitchDetector, Sine440StartsKey69OnTheSecondAnalysis) {
  for (int steps : {1, 0}) {
    Rig rig;
    Pitch& p = rig.p;
    p.opt_variable_steps = steps;
    rig.Silence();
    const std::vector<float> x = Tone(440.0, fs44, 512, 1, 0.05);
    rig.Window(x);
    EXPECT_TRUE(rig.Take().empty()) << "the first analysis after silence is a jump";
    EXPECT_NEAR(p.period, 100.23, 0.01);
    EXPECT_NEAR(p.pitch_detected, 69.0, 0.001);
    rig.Window(x);
    const Messages m = rig.Take();
    ASSERT_EQ(m.size(), 4u);
    const int bend = m[1][1] + 128 * m[1][2];
    EXPECT_NEAR(bend, 8192, 2);
    EXPECT_EQ(m, Note_start(69, bend, rig.Velocity_of(x)));
    EXPECT_EQ(p.key_on, 69);
  }
}

TEST_F(Detector, MessagesGoOutOnTheTuningsInputChannel) {
  const std::vector<float> x = Tone(440.0, fs44, 512, 1, 0.05);
  for (int i = 0; i < 2; i++) p.Detect_pitch(x.data(), 512, fs44, 5);
  const Messages m = Take();
  ASSERT_EQ(m.size(), 4u);
  for (const auto& msg : m) EXPECT_EQ(msg[0] & 0x0F, 5);
}

TEST_F(Detector, SmallPitchMovesBendTheNoteAndJumpsStartANewOne) {
  Sine(60.0);
  Sine(60.0);
  ASSERT_EQ(Take().size(), 4u);

  Sine(60.2);  // within x_seuil: the note goes on
  Messages m = Take();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0], (std::vector<unsigned char>{0xB0, 0x0E, 0x02}));
  EXPECT_EQ(m[1][0], 0xE0);
  EXPECT_NEAR(m[1][1] + 128 * m[1][2] - 8192, 0.2 * 4096, 3);
  EXPECT_EQ(m[2], (std::vector<unsigned char>{0xB0, 0x0E, 0x00}));

  Sine(60.7);  // a jump: nothing yet
  EXPECT_TRUE(Take().empty());
  Sine(60.7);  // the new pitch holds: the old note ends first
  m = Take();
  ASSERT_EQ(m.size(), 6u);
  EXPECT_EQ(m[0], (std::vector<unsigned char>{0x80, 60, 0x7F}));
  EXPECT_EQ(m[1], (std::vector<unsigned char>{0xB0, 0x02, 0x00}));
  EXPECT_EQ(m[4][0], 0x90);
  EXPECT_EQ(m[4][1], 61);
  EXPECT_NEAR(m[3][1] + 128 * m[3][2] - 8192, -0.3 * 4096, 3);
}

TEST_F(Detector, SilenceEndsTheNoteOnTheThirdSilentAnalysisAfterTheJump) {
  Sine(69.0);
  Sine(69.0);
  Take();
  for (int i = 0; i < 3; i++) {
    Silence();
    EXPECT_TRUE(Take().empty()) << "silent analysis " << i + 1;
  }
  Silence();
  EXPECT_EQ(Take(), (Messages{{0x80, 69, 0x7F}, {0xB0, 0x02, 0x00}}));
  EXPECT_EQ(p.key_on, -1);
  EXPECT_EQ(p.pitch_detected, -1.0);
  for (int i = 0; i < 5; i++) Silence();
  EXPECT_TRUE(Take().empty());
}

TEST_F(Detector, LouderNoteSendsItsNewBreath) {
  Sine(69.0, 0.05);
  Sine(69.0, 0.05);
  Take();
  Sine(69.0, 0.1);
  const Messages m = Take();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.back()[0], 0xB0);
  EXPECT_EQ(m.back()[1], 0x02);
  EXPECT_EQ(m.back()[2], p.velocity);
}

TEST_F(Detector, NoiseChangesNothing) {
  Sine(69.0);
  Sine(69.0);
  Take();
  const double pitch = p.pitch_detected;
  const std::vector<float> noise = Noise(512 * 20);
  Feed(p, noise, 512, fs44);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(p.pitch_detected, pitch);
  EXPECT_EQ(p.key_on, 69);
  EXPECT_EQ(p.i_lag, 0);
}

TEST_F(Detector, WithoutAudioToMidiTheWindowIsMeasuredButNotTracked) {
  p.opt_audio_to_midi = 0;
  for (int i = 0; i < 3; i++) Sine(69.0);
  EXPECT_TRUE(Take().empty());
  EXPECT_NEAR(p.period, 100.23, 0.01);
  EXPECT_GT(p.velocity, 0);
  EXPECT_EQ(p.pitch_detected, -1.0);
  EXPECT_EQ(p.key_on, -1);
  EXPECT_EQ(p.pitch_prev, 0.0);
}

TEST_F(Detector, TurningDetectionOffFreezesEverything) {
  Sine(69.0);
  Sine(69.0);
  Take();
  p.opt_detect_pitch = 0;
  for (int i = 0; i < 10; i++) Silence();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(p.key_on, 69);
}

// Over budget, the search stops and goes on with the same window when the next one completes.
TEST_F(Detector, SearchOverBudgetGoesOnWithItsOwnWindow) {
  struct Ticking {  // every reading a millisecond later
    static std::chrono::steady_clock::time_point Now() {
      static std::chrono::steady_clock::time_point t{};
      return t += std::chrono::milliseconds(1);
    }
    Ticking() { Pitch_clock = Now; }
    ~Ticking() { Pitch_clock = Standing_clock; }
  } ticking;
  p.r = 0.0;
  p.opt_variable_steps = 0;
  Sine(69.0);
  EXPECT_GT(p.i_lag, 0);
  EXPECT_LT(p.i_lag, 20);
  int windows = 1;
  while (p.i_lag > 0 && windows < 50) {
    Silence();
    windows++;
    EXPECT_EQ(p.L_signal[100], 0.0f) << "the analysis windows see the newest input";
  }
  EXPECT_GT(windows, 5);
  EXPECT_NEAR(p.pitch_detected, 69.0, 0.001) << "found in the first window, not in the silence";
}

// Tones of known frequency across the range of a voice or a wind instrument, with fmin lowered.
TEST(PitchAccuracy, SinesAndHarmonicTonesWithinACent) {
  struct Case {
    double f;
    int harmonics;
  };
  for (const Case c : {Case{82.4, 1}, Case{82.4, 8}, Case{146.8, 5}, Case{261.6, 1}, Case{329.6, 10},
                       Case{523.3, 1}, Case{587.3, 6}, Case{987.8, 1}, Case{987.8, 4}}) {
    Pitch p(1);
    p.opt_detect_pitch = 1;
    p.fmin = 70.0;
    Feed(p, Tone(c.f, fs44, 512 * 12, c.harmonics, 0.3, 0.4), 512, fs44);
    EXPECT_NEAR(p.pitch_detected, Pitch_of(c.f), 0.01) << c.f << " Hz, " << c.harmonics << " harmonics";
    EXPECT_EQ(p.key_on, int(std::floor(Pitch_of(c.f) + 0.5)));
  }
}

TEST(PitchGlide, FedBlockByBlockItHoldsOneNoteAndBendsAlong) {
  Pitch p(1);
  p.opt_detect_pitch = 1;
  const int n = 512, blocks = 200;  // 2.3 s from 62 to 64, about 0.01 semitone per analysis
  Feed(p, Glide(62.0, 64.0, fs44, n * blocks), n, fs44);
  int note_ons = 0, bends = 0;
  for (size_t i = 0; i < p.L_midi.size(); i++) {
    const auto& m = p.L_midi[i];
    if ((m[0] & 0xF0) == 0x90) note_ons++;
    if ((m[0] & 0xF0) == 0xE0) {
      bends++;
      ASSERT_GT(i, 0u);
      EXPECT_EQ(p.L_midi[i - 1], (std::vector<unsigned char>{0xB0, 0x0E, 0x02}));
    }
  }
  EXPECT_EQ(note_ons, 1);
  EXPECT_GT(bends, blocks / 2);
  EXPECT_NEAR(p.pitch_detected, 64.0, 0.05);
  // Past 63, the middle between the keys, the bend still carries the pitch from the key that sounds.
  const auto& last = Last_bend(p.L_midi);
  EXPECT_NEAR(62 + (last[1] + 128 * last[2] - 8192) / 4096.0, p.pitch_detected, 1.0 / 4096);
}

// A glide of more than the bend's two semitones holds the bend at its end instead of wrapping around.
TEST(PitchGlide, BendStopsAtTheEndOfItsRange) {
  Pitch p(1);
  p.opt_detect_pitch = 1;
  Feed(p, Glide(62.0, 66.0, fs44, 512 * 400), 512, fs44);
  EXPECT_NEAR(p.pitch_detected, 66.0, 0.05);
  EXPECT_EQ(p.key_on, 62);
  EXPECT_EQ(Last_bend(p.L_midi), (std::vector<unsigned char>{0xE0, 0x7F, 0x7F}));
}

// Counts of 0, counts lowered while a tone or a silence goes on, and a silence that is no jump: every
// stable pitch still gets its note and every silence still ends it.
TEST(PitchTracking, NotesStartAndEndWhateverTheCounts) {
  const auto note_ons = [](const Messages& m) {
    int n = 0;
    for (const auto& msg : m) n += (msg[0] & 0xF0) == 0x90;
    return n;
  };
  const auto note_offs = [](const Messages& m) {
    int n = 0;
    for (const auto& msg : m) n += (msg[0] & 0xF0) == 0x80;
    return n;
  };
  {
    Rig rig;
    rig.p.n_note_seuil = 3;
    rig.Sine(69.0);
    rig.Sine(69.0);
    rig.p.n_note_seuil = 1;  // lowered after the second analysis
    rig.Sine(69.0);
    EXPECT_EQ(note_ons(rig.Take()), 1) << "n_note_seuil lowered";
  }
  {
    Rig rig;
    rig.p.n_note_seuil = 0;
    rig.Sine(69.0);
    rig.Sine(69.0);
    EXPECT_EQ(note_ons(rig.Take()), 1) << "n_note_seuil 0";
    EXPECT_EQ(rig.p.key_on, 69);
  }
  for (int lowered : {1, 0}) {
    Rig rig;
    rig.Sine(69.0);
    rig.Sine(69.0);
    rig.Silence();
    rig.Silence();
    rig.p.n_blank_seuil = lowered;
    rig.Silence();
    EXPECT_EQ(note_offs(rig.Take()), 1) << "n_blank_seuil lowered to " << lowered;
    EXPECT_EQ(rig.p.key_on, -1);
  }
  {
    Rig rig;
    rig.p.x_seuil = 200.0;  // silence is no jump
    for (int round = 0; round < 2; round++) {
      for (int i = 0; i < 3; i++) rig.Sine(69.0);
      for (int i = 0; i < 4; i++) rig.Silence();
    }
    const Messages m = rig.Take();
    EXPECT_EQ(note_ons(m), 2) << "wide x_seuil";
    EXPECT_EQ(note_offs(m), 2) << "wide x_seuil";
  }
}

// Settings that would divide by zero or turn NaN into an integer: the detector sends only valid MIDI data
// bytes, keeps its values finite and, unless the setting forbids it, still finds a sine.
TEST(PitchRobustness, BadSettingsAndInputGiveNoNaNAndNoBrokenMessage) {
  struct Case {
    const char* name;
    void (*set)(Pitch&);
    bool finds = true;  // a 440 Hz sine is still found
  };
  const Case cases[] = {
      {"fmin 0", [](Pitch& p) { p.fmin = 0; }},
      {"fmin negative", [](Pitch& p) { p.fmin = -50; }},
      {"fmin NaN", [](Pitch& p) { p.fmin = std::numeric_limits<double>::quiet_NaN(); }},
      {"fmin 1e-300", [](Pitch& p) { p.fmin = 1e-300; }},
      {"fmin huge", [](Pitch& p) { p.fmin = 1e300; }},
      {"fmax 0", [](Pitch& p) { p.fmax = 0; }},
      {"fmax negative", [](Pitch& p) { p.fmax = -3000; }},
      {"fmax tiny", [](Pitch& p) { p.fmax = 1e-300; }, false},  // steps as long as the window
      {"seuil_C 4", [](Pitch& p) { p.seuil_C = 4.0; }},
      {"a_vel NaN", [](Pitch& p) { p.a_vel = std::numeric_limits<double>::quiet_NaN(); }},
      {"I0 -inf", [](Pitch& p) { p.I0 = -std::numeric_limits<double>::infinity(); }},
      {"r NaN", [](Pitch& p) { p.r = std::numeric_limits<double>::quiet_NaN(); }},
      {"x_seuil NaN", [](Pitch& p) { p.x_seuil = std::numeric_limits<double>::quiet_NaN(); }},
      {"log_power_min -1e9", [](Pitch& p) { p.log_power_min = -1e9; }},
  };
  // Long enough for whole windows of the lowest frequency (9 blocks).
  const std::vector<float> sine = Tone(440.0, fs44, 512 * 24, 1, 0.05), silence(512 * 4, 0.0f);
  for (const Case& c : cases) {
    Pitch p(1);
    p.opt_detect_pitch = 1;
    c.set(p);
    Feed(p, silence, 512, fs44);
    Feed(p, sine, 512, fs44);
    Feed(p, silence, 512, fs44);
    Feed(p, sine, 512, fs44);
    if (c.finds) {
      EXPECT_NEAR(p.period, 100.23, 0.02) << c.name << ": the sine is still found";
    }
    for (const auto& m : p.L_midi)
      for (size_t i = 1; i < m.size(); i++) EXPECT_LT(m[i], 0x80) << c.name;
    EXPECT_TRUE(std::isfinite(p.pitch_detected)) << c.name;
    EXPECT_GE(p.velocity, 0) << c.name;
    EXPECT_LE(p.velocity, 127) << c.name;
  }
}

TEST(PitchRobustness, EmptyBlocksAndUnusableRatesAreSkipped) {
  Pitch p(1);
  p.opt_detect_pitch = 1;
  const std::vector<float> x(512, 0.1f);
  p.Detect_pitch(x.data(), 0, fs44, 0);
  p.Detect_pitch(x.data(), -4, fs44, 0);
  p.Detect_pitch(nullptr, 0, fs44, 0);
  for (double fs : {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), 1e300})
    p.Detect_pitch(x.data(), 512, fs, 0);
  EXPECT_EQ(p.n_block, 128);
  EXPECT_EQ(p.fs, 44100.0);
  EXPECT_EQ(p.K_blocks, 0);
  EXPECT_EQ(p.new_analysis, 0);
}

// 128-sample blocks make windows of 3 blocks (384 samples); one block of 384 makes a window of the same
// length, which must start afresh rather than be written at the old offset past the window's end.
TEST(PitchRobustness, NewBlockSizeWithTheSameWindowLengthRestartsTheWindow) {
  Pitch p(1);
  p.opt_detect_pitch = 1;
  const std::vector<float> x = Tone(440.0, fs44, 384 * 2, 1, 0.05);
  p.Detect_pitch(x.data(), 128, fs44, 0);
  p.Detect_pitch(x.data() + 128, 128, fs44, 0);
  ASSERT_EQ(p.i_block, 2);
  p.Detect_pitch(x.data(), 384, fs44, 0);
  EXPECT_EQ(p.K_blocks, 1);
  EXPECT_EQ(p.L_acc.size(), 384u);
  EXPECT_EQ(p.i_block, 0);
  EXPECT_EQ(p.new_analysis, 1);
  EXPECT_EQ(p.L_signal[383], double(x[383]));
}

TEST(PitchRobustness, BrokenOrMissingSamplesCountAsSilence) {
  Pitch p(1);
  p.opt_detect_pitch = 1;
  Feed(p, Tone(440.0, fs44, 512 * 2, 1, 0.05), 512, fs44);
  ASSERT_EQ(p.key_on, 69);
  std::vector<float> broken(512, std::numeric_limits<float>::quiet_NaN());
  for (int i = 0; i < 512; i += 2) broken[i] = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 2; i++) p.Detect_pitch(broken.data(), 512, fs44, 0);
  for (int i = 0; i < 2; i++) p.Detect_pitch(nullptr, 512, fs44, 0);
  EXPECT_EQ(p.period, 0.0);
  EXPECT_EQ(p.velocity, 0);
  EXPECT_EQ(p.key_on, -1) << "four silent analyses end the note";
}

// At high sample rates the shortest lags are above MIDI key 127: such a pitch starts no note.
TEST(PitchRobustness, PitchAboveTheMidiRangeStartsNoNote) {
  Pitch p(1);
  p.opt_detect_pitch = 1;
  p.fmax = 1e5;
  const double fs = 192000.0;
  Feed(p, Tone(20000.0, fs, 512 * 10, 1, 0.3), 512, fs);
  EXPECT_TRUE(p.L_midi.empty());
  EXPECT_EQ(p.key_on, -1);
}

TEST(PitchRobustness, QuietestNoteStartsWithVelocityOneNotAsANoteOff) {
  Pitch p(1);
  p.opt_detect_pitch = 1;
  p.I0 = 0.0;  // every window's velocity is 0
  Feed(p, Tone(440.0, fs44, 512 * 2, 1, 0.05), 512, fs44);
  ASSERT_EQ(p.L_midi.size(), 4u);
  EXPECT_EQ(p.L_midi[2], (std::vector<unsigned char>{0x90, 69, 1}));
  EXPECT_EQ(p.L_midi[3], (std::vector<unsigned char>{0xB0, 0x02, 0}));
}

TEST(PitchBuffers, PreparedBuffersAreNotReallocatedWhenFminDrops) {
  Pitch p(1);
  p.opt_detect_pitch = 1;
  p.Prepare_to_play(fs44, 512);
  const std::vector<float> x = Tone(440.0, fs44, 512, 1, 0.05);
  p.Detect_pitch(x.data(), 512, fs44, 0);
  const double* acc = p.L_acc.data();
  const double* analysis = p.L_analysis.data();
  p.fmin = 1.0;  // below the lowest frequency a window is sized for
  for (int i = 0; i < 30; i++) p.Detect_pitch(x.data(), 256, fs44, 0);
  EXPECT_EQ(p.K_blocks, 18);
  EXPECT_EQ(p.L_acc.data(), acc);
  EXPECT_EQ(p.L_analysis.data(), analysis);
}
