#pragma once
// Synthetic input for the pitch detector: tones of known frequency, noise, silence and glides, and a helper
// that feeds a signal to a detector block by block as the block loop does.
#include <cmath>
#include <cstdint>
#include <vector>

#include "processor/pitch.h"

namespace pitch_signals {

// Sum of the first n_harmonics harmonics of f0 with amplitudes amplitude / k (a sawtooth-like tone).
inline std::vector<float> Tone(double f0, double fs, int n_samples, int n_harmonics = 1, double amplitude = 0.3,
                               double phase = 0.0) {
  std::vector<float> x(n_samples);
  for (int i = 0; i < n_samples; i++) {
    double v = 0.0;
    for (int k = 1; k <= n_harmonics && k * f0 < fs / 2; k++)
      v += amplitude / k * std::sin(2.0 * M_PI * k * f0 * i / fs + k * phase);
    x[i] = float(v);
  }
  return x;
}

// A sine whose pitch moves linearly from pitch_a to pitch_b (MIDI units), phase-continuous.
inline std::vector<float> Glide(double pitch_a, double pitch_b, double fs, int n_samples, double amplitude = 0.3) {
  std::vector<float> x(n_samples);
  double phase = 0.0;
  for (int i = 0; i < n_samples; i++) {
    const double p = pitch_a + (pitch_b - pitch_a) * i / n_samples;
    phase += 2.0 * M_PI * 440.0 * std::pow(2.0, (p - 69.0) / 12.0) / fs;
    x[i] = float(amplitude * std::sin(phase));
  }
  return x;
}

// Uniform white noise in [-amplitude, amplitude] from a fixed seed.
inline std::vector<float> Noise(int n_samples, double amplitude = 0.3, std::uint32_t seed = 12345) {
  std::vector<float> x(n_samples);
  for (float& v : x) {
    seed = seed * 1664525u + 1013904223u;
    v = float(amplitude * (2.0 * (seed >> 8) / double(1u << 24) - 1.0));
  }
  return x;
}

inline double Pitch_of(double f) { return 69.0 + 12.0 * std::log2(f / 440.0); }

// Feeds x in blocks of n samples (a shorter last block is dropped) on channel ch.
inline void Feed(Pitch& p, const std::vector<float>& x, int n, double fs, int ch = 0) {
  for (size_t i = 0; i + n <= x.size(); i += n) p.Detect_pitch(x.data() + i, n, fs, ch);
}

}  // namespace pitch_signals
