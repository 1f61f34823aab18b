// The external synthesizer's selector and the MIDI monitor on the audio thread, 64-sample blocks at 48 kHz
// (1.33 ms): the block that drains an INTEGRA-7 choice (160 messages) with the bend-range calibration, and a
// block of 16 note-ons with the monitor's 14 print points on and off. Shares of the block period and the
// allocations of the timed blocks only (queuing a choice is the message thread's and is not counted).
#include <benchmark/benchmark.h>

#include <chrono>

#include "alloc_counter.h"
#include "processor/PluginProcessor.h"
#include "synth/midi.h"

namespace {

constexpr int block_size = 64;
constexpr double rate = 48000.0;

// Sums time and allocations over the wrapped calls alone, so work done between two Run calls, such
// as queuing or releasing notes, stays out of both figures.
struct Timed_blocks {
  double seconds = 0.0;
  std::uint64_t allocations = 0;
  template <class F>
  void Run(F&& block) {
    // The allocation count is read outside the two clock readings, so reading it adds nothing to
    // the measured time.
    const std::uint64_t a0 = alloc_counter::count();
    const auto t0 = std::chrono::steady_clock::now();
    block();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    allocations += alloc_counter::count() - a0;
  }
  void Report(benchmark::State& state) const {
    // The sum is in block periods and kAvgIterations divides it by the iteration count: 1000
    // blocks taking 0.04 s in total give 0.04 / 0.001333 = 30, reported as 0.03 of a block.
    state.counters["share_of_block"] =
        benchmark::Counter(seconds / (block_size / rate), benchmark::Counter::kAvgIterations);
    state.counters["allocs/block"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
  }
};

void BM_ProcessBlock_Integra7ChoiceAndCalibration(benchmark::State& state) {
  // Declared outside the inner braces so that the processor is destroyed while JUCE is still
  // initialised.
  juce::ScopedJuceInitialiser_GUI runtime;
  {
    Processor p;
    p.setRateAndBufferSizeDetails(rate, block_size);
    p.tuning1->opt_syn = 0;
    juce::AudioBuffer<float> audio(2, block_size);
    juce::MidiBuffer midi;
    midi.ensureSize(8192);
    std::size_t queued = 0;
    auto queue = [&] {
      p.midi->choix_synthe = 3;
      p.midi->af_choix_synthe();
      p.midi->Calibrate_pitch_bend();
      // Read before the block drains the list, so it counts the choice and the calibration
      // together.
      queued = p.midi->L_midi_messages.size();
    };
    for (int i = 0; i < 20; ++i) queue(), midi.clear(), p.processBlock(audio, midi);  // warm-up

    Timed_blocks timed;
    for (auto _ : state) {
      state.PauseTiming();
      queue();
      // processBlock writes its output into the same buffer, so without this the previous block's
      // messages would come back as input.
      midi.clear();
      state.ResumeTiming();
      timed.Run([&] { p.processBlock(audio, midi); });
    }
    timed.Report(state);
    state.counters["queued"] = double(queued);
    // The buffer is cleared before each block, so this counts the last block's output only, not a
    // total.
    state.counters["out_events"] = double(midi.getNumEvents());
  }
}
BENCHMARK(BM_ProcessBlock_Integra7ChoiceAndCalibration)->Unit(benchmark::kMicrosecond);

void BM_ProcessBlock_16NoteOns_Monitor(benchmark::State& state) {
  const bool monitor = state.range(0) != 0;
  juce::ScopedJuceInitialiser_GUI runtime;
  {
    Processor p;
    p.setRateAndBufferSizeDetails(rate, block_size);
    p.tuning1->opt_syn = 0;
    Tuning& g = *p.tuning;
    for (std::atomic<int>* point :
         {&g.verbose_MM1, &g.verbose_MMpitch1, &g.verbose_MMtunplot, &g.verbose_MMnetplot, &g.verbose_MMmusician,
          &g.verbose_MMmanager, &g.verbose_MMtuning, &g.verbose_MMtuning1, &g.verbose_MMmidi, &g.verbose_MMEC,
          &g.verbose_MM2, &g.verbose_MM3, &g.verbose_MMms1, &g.verbose_MMms2})
      point->store(monitor ? 1 : 0);
    juce::AudioBuffer<float> audio(2, block_size);
    juce::MidiBuffer midi;
    midi.ensureSize(8192);
    const int keys[16] = {36, 40, 43, 47, 48, 52, 55, 59, 72, 76, 79, 83, 84, 88, 91, 95};
    auto notes = [&](int status) {
      midi.clear();
      // Offsets 0 to 15 keep every event inside the 64-sample block, in key order.
      for (int i = 0; i < 16; ++i) midi.addEvent(juce::MidiMessage(status, keys[i], 100), i);
      p.processBlock(audio, midi);
    };
    // Each note-on block is followed by its note-offs, so the timed loop starts with the keys
    // released.
    for (int i = 0; i < 50; ++i) notes(0x90), notes(0x80);

    Timed_blocks timed;
    for (auto _ : state) {
      timed.Run([&] { notes(0x90); });
      state.PauseTiming();
      // Releases the 16 keys outside the timing, so that each timed block starts new notes instead
      // of repeating held ones.
      notes(0x80);
      state.ResumeTiming();
    }
    timed.Report(state);
    state.counters["monitor_text"] = double(p.tuning->s_MM.size());
  }
}
BENCHMARK(BM_ProcessBlock_16NoteOns_Monitor)->Arg(0)->Arg(1)->ArgName("monitor")->Unit(benchmark::kMicrosecond);

}  // namespace
