// The audio pitch detector: its cost per 512-sample block at 44.1 kHz (and per 64-sample block at 48 kHz at
// the page's extremes) against the block period, its pitch error on sines and harmonic tones from 80 Hz to
// 1000 Hz, and the slide flute's moves without a device.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "../tests/pitch/pitch_signals.h"
#include "alloc_counter.h"
#include "processor/message_storage.h"
#include "processor/pitch.h"

using namespace pitch_signals;

namespace {

constexpr double fs44 = 44100.0;
constexpr int n512 = 512;

// One detector step per iteration over a long signal, cycled. Reports, as shares of the block period (the
// budget of an audio callback), the mean block, the 99.9th percentile (the analysis blocks, without the
// scheduler's rare preemptions) and the worst block, and the allocations per block.
// `settings`, when given, sets the detector beyond fmin; fs and n are the host's rate and block.
void Run_blocks(benchmark::State& state, const std::vector<float>& x, double fmin, double fs = fs44, int n = n512,
                void (*settings)(Pitch&) = nullptr) {
  Pitch p(1);
  p.opt_detect_pitch = 1;
  p.fmin = fmin;
  if (settings) settings(p);
  p.Prepare_to_play(fs, n);
  const size_t n_blocks = x.size() / size_t(n);
  for (size_t b = 0; b < 2 * n_blocks; b++) {
    p.Detect_pitch(x.data() + (b % n_blocks) * size_t(n), n, fs, 0);
    Recycle_messages(p.L_midi);
  }

  using Clock = std::chrono::steady_clock;
  std::vector<double> times;
  times.reserve(1 << 21);
  size_t b = 0;
  ALLOC_MARK();
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    p.Detect_pitch(x.data() + b * size_t(n), n, fs, 0);
    const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
    if (times.size() < times.capacity()) times.push_back(dt);
    b = (b + 1) % n_blocks;
    Recycle_messages(p.L_midi);  // the block loop drains the list every block and reuses its storage
  }
  ALLOC_REPORT(state);
  double total = 0.0;
  for (double t : times) total += t;
  std::sort(times.begin(), times.end());
  const double period = n / fs;
  state.counters["mean_%_of_block"] = 100.0 * total / double(times.size()) / period;
  state.counters["p999_%_of_block"] = 100.0 * times[times.size() * 999 / 1000] / period;
  state.counters["max_%_of_block"] = 100.0 * times.back() / period;
}

void BM_PitchBlock_Sine440(benchmark::State& state) { Run_blocks(state, Tone(440.0, fs44, n512 * 64), 260.0); }
void BM_PitchBlock_Harmonic330(benchmark::State& state) {
  Run_blocks(state, Tone(330.0, fs44, n512 * 64, 10), 260.0);
}
void BM_PitchBlock_Noise(benchmark::State& state) { Run_blocks(state, Noise(n512 * 64), 260.0); }
// With fmin lowered for low tones a window spans three blocks: one block in three carries the analysis.
void BM_PitchBlock_Harmonic82_fmin70(benchmark::State& state) {
  Run_blocks(state, Tone(82.4, fs44, n512 * 63, 10), 70.0);
}
void BM_PitchBlock_Noise_fmin70(benchmark::State& state) { Run_blocks(state, Noise(n512 * 63), 70.0); }
// The pitch-detection page at its costliest: the widest range, constant steps, the largest ratio, on the
// shortest block a host gives at 48 kHz.
void Page_extremes(Pitch& p) {
  p.fmax = 5000.0;
  p.opt_variable_steps = 0;
  p.r = 2.0;
}
void BM_PitchBlock_Harmonic110_PageExtremes_48k64(benchmark::State& state) {
  Run_blocks(state, Tone(110.0, 48000.0, 64 * 1500, 10), 50.0, 48000.0, 64, Page_extremes);
}
void BM_PitchBlock_Noise_PageExtremes_48k64(benchmark::State& state) {
  Run_blocks(state, Noise(64 * 1500), 50.0, 48000.0, 64, Page_extremes);
}

// A drag of the slide flute's "pos:" slider from 0 to 80 with no device plugged in: 81 moves on the message
// thread, the failure told once, no move waiting for the device.
void BM_SlideFlute_PosDrag0To80_NoDevice(benchmark::State& state) {
  Pitch p(0);
  p.nom_fichier_USB = "/nonexistent/ttyUSB9";
  p.set_slider_to_pos();  // the one report
  for (auto _ : state)
    for (int pos = 0; pos <= 80; ++pos) {
      p.pos = pos;
      p.set_slider_to_pos();
    }
  state.counters["port_open"] = p.fd != -1;
}

BENCHMARK(BM_PitchBlock_Sine440);
BENCHMARK(BM_PitchBlock_Harmonic330);
BENCHMARK(BM_PitchBlock_Noise);
BENCHMARK(BM_PitchBlock_Harmonic82_fmin70);
BENCHMARK(BM_PitchBlock_Noise_fmin70);
BENCHMARK(BM_PitchBlock_Harmonic110_PageExtremes_48k64);
BENCHMARK(BM_PitchBlock_Noise_PageExtremes_48k64);
BENCHMARK(BM_SlideFlute_PosDrag0To80_NoDevice)->Unit(benchmark::kMillisecond);

// Pitch error in cents over 40 frequencies spaced evenly in pitch from 80 Hz to 1000 Hz, fmin 70 Hz, each
// tone with a different starting phase; the error of the last analysis of 12 blocks.
void Run_error(benchmark::State& state, int n_harmonics) {
  std::vector<double> errors;
  for (auto _ : state) {
    errors.clear();
    for (int i = 0; i < 40; i++) {
      const double f = 80.0 * std::pow(1000.0 / 80.0, i / 39.0);
      Pitch p(1);
      p.opt_detect_pitch = 1;
      p.fmin = 70.0;
      Feed(p, Tone(f, fs44, n512 * 12, n_harmonics, 0.3, 0.1 * i), n512, fs44);
      errors.push_back(p.pitch_detected < 0 ? 1200.0 : std::fabs(p.pitch_detected - Pitch_of(f)) * 100.0);
    }
  }
  std::sort(errors.begin(), errors.end());
  state.counters["median_cents"] = 0.5 * (errors[19] + errors[20]);
  state.counters["max_cents"] = errors.back();
}

void BM_PitchError_Sines(benchmark::State& state) { Run_error(state, 1); }
void BM_PitchError_Harmonic5(benchmark::State& state) { Run_error(state, 5); }
void BM_PitchError_Harmonic10(benchmark::State& state) { Run_error(state, 10); }

BENCHMARK(BM_PitchError_Sines)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PitchError_Harmonic5)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PitchError_Harmonic10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
