// The numbers behind the pitch-analysis windows, with the values that would reach an int conversion
// unbounded (run under UndefinedBehaviorSanitizer in the sanitizer pass).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pitch_signals.h"
#include "processor/pitch.h"
#include "processor/pitch_curves.h"

namespace {
std::vector<double> Doubles(const std::vector<float>& x) { return std::vector<double>(x.begin(), x.end()); }

struct Curve : testing::Test {
  Pitch pitch{0};
  std::vector<double> correl;
  void Signal(std::vector<double> s) { pitch.L_signal = std::move(s); }
};
}  // namespace

TEST_F(Curve, EveryLagIsTheNormalisedDifferenceWithoutSteps) {
  Signal(Doubles(pitch_signals::Tone(440.0, 44100, 512, 3)));
  pitch.opt_variable_steps = 0;
  const double E = Correlation_curve(pitch, correl);
  ASSERT_EQ(correl.size(), 257u);
  for (int tau = 0; tau <= 256; ++tau)
    EXPECT_NEAR(correl[tau], Pitch::correl2(pitch.L_signal, tau, 256) / E, 1e-9) << tau;
}

TEST_F(Curve, StepsCopyLargeValuesAndTheWalkStopsBeforeTheLastLag) {
  Signal(Doubles(pitch_signals::Noise(512)));
  correl.assign(257, 7.0);
  const double E = Correlation_curve(pitch, correl);
  // Lag 0 is 0 and is copied once; every computed lag is followed by at least one copy.
  EXPECT_EQ(correl[0], 0.0);
  EXPECT_EQ(correl[1], 0.0);
  EXPECT_NEAR(correl[2], Pitch::correl2(pitch.L_signal, 2, 256) / E, 1e-9);
  EXPECT_EQ(correl[256], 7.0) << "the last lag keeps its value when the copies reach the end";
  for (int tau = 0; tau < 256; ++tau) EXPECT_NE(correl[tau], 7.0) << tau;
}

TEST_F(Curve, DegenerateSettingsAndBlocksDrawNoUnboundedValue) {
  const std::vector<double> tone = Doubles(pitch_signals::Tone(440.0, 44100, 512));
  // A first half a hundred orders of magnitude quieter than the second: ratios far beyond int.
  std::vector<double> quiet_first(512, 1.0);
  for (int i = 0; i < 256; ++i) quiet_first[i] = 1e-150;
  const struct {
    const char* what;
    std::vector<double> signal;
    double fmax, seuil_C;
    double E;  // 0: no curve
  } cases[] = {
      {"zero block", std::vector<double>(512, 0.0), 3000, 0.1, 0},
      {"one sample", {0.5}, 3000, 0.1, 0},
      {"fmax zero", tone, 0, 0.1, -1},
      {"fmax negative", tone, -5, 0.1, -1},
      {"fmax tiny", tone, 1e-300, 0.1, -1},
      {"threshold at 4", tone, 3000, 4, -1},
      {"threshold beyond 4", tone, 3000, 9, -1},
      {"near-silent first half", quiet_first, 3000, 0.1, -1},
  };
  for (const auto& c : cases) {
    Signal(c.signal);
    pitch.fmax = c.fmax;
    pitch.seuil_C = c.seuil_C;
    correl.clear();
    const double E = Correlation_curve(pitch, correl);
    EXPECT_EQ(correl.size(), c.signal.size() / 2 + 1) << c.what;
    if (c.E == 0) {
      EXPECT_EQ(E, 0.0) << c.what;
    } else {
      EXPECT_GT(E, 0.0) << c.what;
      for (double d : correl) EXPECT_TRUE(std::isfinite(d)) << c.what;
    }
  }
}

TEST_F(Curve, WithoutSkippingEveryOtherLagIsComputed) {
  // fmax 0 and a threshold of 4 or more both walk one computed lag, one copy.
  Signal(Doubles(pitch_signals::Noise(256)));
  for (const auto& [fmax, seuil] : {std::pair{0.0, 0.1}, std::pair{3000.0, 4.0}}) {
    pitch.fmax = fmax, pitch.seuil_C = seuil;
    const double E = Correlation_curve(pitch, correl);
    for (int tau = 0; tau + 1 < 127; tau += 2) {
      EXPECT_NEAR(correl[tau], Pitch::correl2(pitch.L_signal, tau, 128) / E, 1e-9) << tau;
      EXPECT_EQ(correl[tau + 1], correl[tau]) << tau;
    }
  }
}

TEST(PitchCurves, GaugeVelocityIsBoundedAndZeroForSilence) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const struct {
    double E;
    int half;
    int vel;
  } cases[] = {{0, 256, 0},    {-1, 256, 0},   {nan, 256, 0},  {inf, 256, 0},
               {1e300, 1, 127}, {256 * std::exp(-9.0), 256, 0}, {256 * std::exp(-3.0), 256, 120},
               {1, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(Gauge_velocity(c.E, c.half, -9.0, 20.0), c.vel) << c.E;
  EXPECT_LT(Gauge_velocity(1e-300, 1, -9.0, 1e300), -1000000);  // far below 0, yet an int
}

TEST(PitchCurves, NearestKeyOfAPeriod) {
  int key = 0;
  double deviation = 1;
  ASSERT_TRUE(Key_of_period(100.227, 44100, key, deviation));
  EXPECT_EQ(key, 69);
  EXPECT_NEAR(deviation, 0.0, 0.001);
  for (double period : {0.0, -3.0, std::numeric_limits<double>::infinity(), std::nan("")})
    EXPECT_FALSE(Key_of_period(period, 44100, key, deviation)) << period;
  // Absurd but finite periods give absurd keys, not an overflowing conversion.
  ASSERT_TRUE(Key_of_period(1e-300, 44100, key, deviation));
  EXPECT_GT(key, 10000);
  EXPECT_FALSE(Key_of_period(100, 0, key, deviation));
}

TEST(PitchCurves, FourierEntriesAndTheirScale) {
  const std::vector<double> tone = Doubles(pitch_signals::Tone(441.0, 44100, 512, 4));  // period 100 samples
  std::vector<double> A;
  for (const auto& [asked, M] : {std::pair{1, 1}, std::pair{0, 1}, std::pair{20, 20}, std::pair{500, 100}}) {
    Fourier_amplitudes(tone, 100, 44100, asked, 0, A);
    EXPECT_EQ(int(A.size()), M) << asked;
  }
  Fourier_amplitudes(tone, 100, 44100, 20, 0, A);
  EXPECT_EQ(std::max_element(A.begin(), A.end()) - A.begin(), 1);
  EXPECT_NEAR(A[2] / A[1], 0.5, 0.01);  // harmonic k at 1/k
  EXPECT_LT(A[5], A[4] * 0.01);
  double lo, hi;
  Fourier_range(A, lo, hi);
  EXPECT_DOUBLE_EQ(hi, 1.1 * A[1]);
  EXPECT_DOUBLE_EQ(lo, -0.02 * A[1]);

  Fourier_amplitudes(tone, 0, 44100, 20, 0, A);
  EXPECT_TRUE(A.empty());
  Fourier_amplitudes({}, 100, 44100, 20, 0, A);
  EXPECT_TRUE(A.empty());
  // A period longer than the block uses the block.
  Fourier_amplitudes(tone, 5000.7, 44100, 3, 0, A);
  EXPECT_EQ(A.size(), 3u);

  // Silence in the logarithmic scale: ln 0 everywhere but entry 0; the scale falls back to [-1, 1].
  Fourier_amplitudes(std::vector<double>(512, 0.0), 100, 44100, 5, 1, A);
  ASSERT_EQ(A.size(), 5u);
  EXPECT_TRUE(std::isinf(A[3]));
  Fourier_range(A, lo, hi);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 1);
  // Every logarithm below 0: the scale is taken from the smallest finite entry.
  Fourier_range({0, -2, -std::numeric_limits<double>::infinity(), -5}, lo, hi);
  EXPECT_DOUBLE_EQ(lo, -5.5);
  EXPECT_DOUBLE_EQ(hi, 0.1);
}

TEST(PitchCurves, SliderRowsArePitchClassesFromCAtMinusSix) {
  EXPECT_DOUBLE_EQ(Pitch_row(70.5), 4.5);
  EXPECT_NEAR(Pitch_row(73.2), -4.8, 1e-12);
  EXPECT_DOUBLE_EQ(Pitch_row(60), -6);
  EXPECT_DOUBLE_EQ(Pitch_row(-1), 5);
}
