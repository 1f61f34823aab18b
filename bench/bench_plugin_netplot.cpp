// One paint of the lattice view, 500 x 400, adaptive temperament, 16 notes sounding (played through the
// block and copied to the GUI side as the heartbeat does). Targets: under 6 ms with the defaults; under
// 50 ms with octaves 0..10, the forest at N_res 5, the grid, both gauges and all eight primes. Each case
// reports its allocations and the share of the paint spent in the pitch choice of the keys.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "alloc_counter.h"
#include "display/netplot.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "tuning/tuning.h"

namespace {

struct Sixteen_notes {
  juce::ScopedJuceInitialiser_GUI runtime;
  std::unique_ptr<Processor> p = std::make_unique<Processor>();
  juce::Image image{juce::Image::ARGB, 500, 400, true};
  explicit Sixteen_notes(bool heavy) {
    p->setRateAndBufferSizeDetails(48000.0, 64);
    p->tuning->opt_syn = p->tuning1->opt_syn = 0;
    if (heavy) {
      p->tuning->i_dim = 0;
      p->tuning->af_i_dim();
      Netplot& np = *p->netplot;
      np.o_min = 0, np.o_max = 10;
      np.opt_forest = 1;
      np.opt_grid = 1;
      np.opt_show_pitch_shift = np.opt_show_audio_pitch_shift = 1;
      p->tuning->N_res = 5;
    }
    juce::AudioBuffer<float> audio(2, 64);
    audio.clear();
    juce::MidiBuffer midi;
    for (int k = 0; k < 16; ++k) {
      const unsigned char on[3] = {static_cast<unsigned char>(0x90 + k % 4), static_cast<unsigned char>(48 + 3 * k), 90};
      midi.addEvent(on, 3, 0);
    }
    p->processBlock(audio, midi);
    p->manager->Data_processor_to_manager();
    p->netplot->canvas.width = 500;
    p->netplot->canvas.height = 400;
    Paint();  // the range settles around the content
    Paint();
  }
  void Paint() {
    juce::Graphics g(image);
    p->netplot->Dessin(g);
  }
  // The pitch choices one paint makes for its keys.
  void Pitch_choices() {
    Netplot& np = *p->netplot;
    Tuning& t = *p->tuning;
    std::vector<int> L;
    std::vector<Candidate> forest;
    double dis, lo, hi;
    int level;
    for (int k = 12 * np.o_min; k <= 12 * np.o_max + 11; k++) {
      forest.clear();
      benchmark::DoNotOptimize(t.Choose_pitch(k, t.N_keys, L, dis, forest, np.opt_forest, lo, hi, level));
    }
  }
};

void Paint_case(benchmark::State& state, bool heavy) {
  Sixteen_notes s(heavy);
  using Clock = std::chrono::steady_clock;
  double paint_s = 0, choice_s = 0;
  long n = 0;
  ALLOC_MARK();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    s.Paint();
    paint_s += std::chrono::duration<double>(Clock::now() - t0).count();
    n++;
  }
  ALLOC_REPORT(state);
  for (long i = 0; i < n; i++) {
    const auto t0 = Clock::now();
    s.Pitch_choices();
    choice_s += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["pitch_choice_share"] = paint_s > 0 ? choice_s / paint_s : 0;
  state.counters["target_ms"] = heavy ? 50 : 6;
}

void BM_Netplot_paint_defaults(benchmark::State& state) { Paint_case(state, false); }
void BM_Netplot_paint_everything(benchmark::State& state) { Paint_case(state, true); }

}  // namespace

BENCHMARK(BM_Netplot_paint_defaults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Netplot_paint_everything)->Unit(benchmark::kMillisecond);
