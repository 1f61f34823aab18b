// processBlock of 512-sample blocks at 44.1 kHz with pitch detection on: a melody of harmonic tones with
// silences between them, so that the blocks carry note starts, bends, breath changes and note ends
// through the note treatment (internal synthesizer off). Reports the share of the block period and the
// allocations per block once the message storage has warmed up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "../tests/pitch/pitch_signals.h"
#include "alloc_counter.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "processor/pitch.h"

namespace {

constexpr int block_size = 512;
constexpr double rate = 44100.0;

void BM_ProcessBlock_PitchDetection_Melody(benchmark::State& state) {
  juce::ScopedJuceInitialiser_GUI runtime;
  {
    Processor p;
    p.setRateAndBufferSizeDetails(rate, block_size);
    p.prepareToPlay(rate, block_size);
    p.tuning->opt_syn = 0;
    p.pitch->opt_detect_pitch = 1;
    p.pitch->new_settings = 1;
    p.manager->Exchange();

    std::vector<float> melody;
    for (double f : {220.0, 261.6, 329.6, 392.0, 440.0, 392.0, 329.6, 293.7}) {
      // A louder second half: the breath controller moves during the note.
      std::vector<float> tone = pitch_signals::Tone(f, rate, block_size * 12, 6, 0.1);
      for (size_t i = tone.size() / 2; i < tone.size(); ++i) tone[i] *= 2.0f;
      melody.insert(melody.end(), tone.begin(), tone.end());
      melody.insert(melody.end(), block_size * 6, 0.0f);
    }
    const size_t n_blocks = melody.size() / block_size;
    juce::AudioBuffer<float> audio(2, block_size);
    juce::MidiBuffer midi;
    midi.ensureSize(8192);
    size_t b = 0;
    int notes = 0;
    auto one_block = [&] {
      audio.copyFrom(0, 0, melody.data() + b * block_size, block_size);
      midi.clear();
      p.processBlock(audio, midi);
      for (const auto e : midi) notes += e.numBytes == 3 && (e.data[0] & 0xF0) == 0x90;
      b = (b + 1) % n_blocks;
    };
    for (size_t i = 0; i < 2 * n_blocks; ++i) one_block();  // warm-up: message storage, MIDI buffers
    notes = 0;

    double seconds = 0.0;
    ALLOC_MARK();
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      one_block();
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    ALLOC_REPORT(state);
    state.counters["share_of_block"] =
        benchmark::Counter(seconds / (block_size / rate), benchmark::Counter::kAvgIterations);
    state.counters["note_ons/block"] = benchmark::Counter(double(notes), benchmark::Counter::kAvgIterations);
  }
}
BENCHMARK(BM_ProcessBlock_PitchDetection_Melody)->Unit(benchmark::kMicrosecond);

// The heartbeat's copy of the detector and slide settings to the audio side: the time the copy holds the
// detector's lock, which the audio thread waits for.
void BM_Tick_PitchSettingsCopy_HoldsDetectorLock(benchmark::State& state) {
  juce::ScopedJuceInitialiser_GUI runtime;
  {
    Processor p;
    p.setRateAndBufferSizeDetails(rate, block_size);
    for (auto _ : state) {
      p.pitch->new_settings = 1;
      p.manager->Data_pitch_manager_to_processor();
    }
    state.counters["new_settings"] = p.pitch->new_settings;
  }
}
BENCHMARK(BM_Tick_PitchSettingsCopy_HoldsDetectorLock)->Unit(benchmark::kMicrosecond);

}  // namespace
