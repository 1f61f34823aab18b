// processBlock of a 64-sample block at 48 kHz carrying 8 note-ons into an instance whose output channels are
// free, while 16 notes sound in a second instance (adaptive pitch choice, default settings, internal
// synthesizer off). The following block, which ends the 8 notes, runs outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>

#include "alloc_counter.h"
#include "processor/PluginProcessor.h"

namespace {

constexpr int block_size = 64;
constexpr double rate = 48000.0;

void Fill(juce::MidiBuffer& m, int status, const int* keys, int n) {
  m.clear();
  for (int i = 0; i < n; ++i) m.addEvent(juce::MidiMessage(status, keys[i], 100), i);
}

void BM_ProcessBlock_8NoteOns_16Sounding(benchmark::State& state) {
  juce::ScopedJuceInitialiser_GUI runtime;
  {
    Processor a, b;
    for (Processor* p : {&a, &b}) {
      p->setRateAndBufferSizeDetails(rate, block_size);
      p->tuning1->opt_syn = 0;
    }
    juce::AudioBuffer<float> audio(2, block_size);
    juce::MidiBuffer midi;
    midi.ensureSize(8192);
    const int sounding[16] = {36, 40, 43, 47, 48, 52, 55, 59, 72, 76, 79, 83, 84, 88, 91, 95};
    Fill(midi, 0x90, sounding, 16);
    b.processBlock(audio, midi);

    const int chord[8] = {60, 62, 64, 65, 67, 69, 71, 74};
    auto on_block = [&] {
      Fill(midi, 0x90, chord, 8);
      a.processBlock(audio, midi);
    };
    auto off_block = [&] {
      Fill(midi, 0x80, chord, 8);
      a.processBlock(audio, midi);
    };
    for (int i = 0; i < 50; ++i) on_block(), off_block();  // warm-up: message storage, MIDI buffers

    double on_seconds = 0.0;
    ALLOC_MARK();
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      on_block();
      on_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      state.PauseTiming();
      off_block();
      state.ResumeTiming();
    }
    ALLOC_REPORT(state);
    state.counters["share_of_block"] =
        benchmark::Counter(on_seconds / (block_size / rate), benchmark::Counter::kAvgIterations);
    state.counters["lattice_notes"] = double(lirvane1->L_notes.size());
    state.counters["trace_lines"] = double(a.trace_queue.Print_pending(std::cout, std::cerr));
  }
}
BENCHMARK(BM_ProcessBlock_8NoteOns_16Sounding)->Unit(benchmark::kMicrosecond);

}  // namespace
