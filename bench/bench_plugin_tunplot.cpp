// One paint of the pitch view into a 500 x 400 image with 16 sounding notes, adaptive choice: with the
// defaults, and in its heaviest form (octaves 0..10, forest width 3, 5 further candidates, fraction
// labels, the table of all eight primes). Reports the allocations per paint and the share of the paint
// that the pitch choice alone takes (the same calls made without drawing).
#include <benchmark/benchmark.h>

#include <chrono>

#include <juce_gui_basics/juce_gui_basics.h>

#include "alloc_counter.h"
#include "display/tunplot.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

namespace {

constexpr int block_size = 512;
constexpr double rate = 44100.0;

// The pitch choice of every key the paint shows, and of every note, as the paint asks for them.
void Pitch_choices(Tunplot& v, Tuning& t, std::vector<Candidate>& candidates) {
  std::vector<int> L;
  double dis, lo, hi;
  int kind;
  for (int k = 12 * v.o_min; k <= 12 * v.o_max + 11; ++k) {
    candidates.clear();
    t.Choose_pitch(k, t.N_keys, L, dis, candidates, v.width_forest, lo, hi, kind);
  }
  for (const Note& note : v.manager->lattice->L_notes) t.Choose_pitch(note.key_in, t.N_keys);
}

void BM_Tunplot_Paint(benchmark::State& state, bool heavy) {
  juce::ScopedJuceInitialiser_GUI runtime;
  {
    Processor p;
    p.setRateAndBufferSizeDetails(rate, block_size);
    p.prepareToPlay(rate, block_size);
    p.tuning->opt_syn = 0;
    p.manager->changed = 1;
    p.manager->Exchange();
    juce::AudioBuffer<float> audio(2, block_size);
    juce::MidiBuffer midi;
    for (int i = 0; i < 16; ++i) {
      const unsigned char on[3] = {0x90, static_cast<unsigned char>(48 + 3 * i), 90};
      midi.addEvent(on, 3, 0);
    }
    audio.clear();
    p.processBlock(audio, midi);
    p.manager->Exchange();  // the lattice copy on the GUI side

    Tunplot& v = *p.tunplot;
    Tuning& t = *p.tuning;
    if (heavy) {
      v.o_min = 0, v.o_max = 10;
      v.width_forest = 3;
      v.opt_label_frac = 1;
      t.N_res = 5;
      t.i_dim = 0;
      t.af_i_dim();
    }
    juce::Image image(juce::Image::ARGB, 500, 400, true);
    juce::Graphics g(image);
    for (int i = 0; i < 3; ++i) v.Dessin(g, 0, 0, 500, 400);  // warm-up

    double paint = 0.0;
    ALLOC_MARK();
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      v.Dessin(g, 0, 0, 500, 400);
      paint += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    ALLOC_REPORT(state);
    std::vector<Candidate> candidates;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < int(state.iterations()); ++i) Pitch_choices(v, t, candidates);
    const double choice = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["notes"] = double(p.lattice->L_notes.size());
    state.counters["pitch_choice_share"] = choice / paint;
  }
}
BENCHMARK_CAPTURE(BM_Tunplot_Paint, Defaults, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tunplot_Paint, Heaviest, true)->Unit(benchmark::kMillisecond);

}  // namespace
