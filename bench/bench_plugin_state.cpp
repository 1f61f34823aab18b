// The saved state: saving and loading an instance's default state (targets 2 ms and 5 ms), and the same
// with both lists full (1,000 temperaments and 1,000 chords of 128 notes), whose figures are reported only.
// Then how long a load, with no editor open, keeps the audio thread out when it pushes the restored
// settings to the audio side: its 99.9th percentile must stay under 2% of the 1.33 ms block.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "audio_side_probe.h"

#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

namespace {

struct Instance {
  juce::ScopedJuceInitialiser_GUI runtime;
  Processor p;
  explicit Instance(bool full) {
    if (!full) return;
    auto& t = *p.tuning;
    t.L_temperaments.resize(1000, std::vector<std::vector<int>>(12, std::vector<int>{2, -1, 1}));
    t.L_temperaments[0].clear();
    t.L_temperaments_name.resize(1000, "fixed temperament");
    p.manager->L_chords.assign(1000, std::vector<Note>(128));
    p.manager->L_chords_name.assign(1000, "a chord");
  }
};

void Save(benchmark::State& state) {
  Instance instance(state.range(0) != 0);
  juce::MemoryBlock block;
  for (auto _ : state) {
    instance.p.getStateInformation(block);
    benchmark::DoNotOptimize(block.getData());
  }
  state.counters["bytes"] = double(block.getSize());
}

void Load(benchmark::State& state) {
  Instance instance(state.range(0) != 0);
  juce::MemoryBlock block;
  instance.p.getStateInformation(block);
  for (auto _ : state) instance.p.setStateInformation(block.getData(), int(block.getSize()));
}

void Load_push_lock_hold(benchmark::State& state) {
  Instance instance(false);
  Processor& p = instance.p;
  p.setRateAndBufferSizeDetails(48000.0, 64);
  juce::MemoryBlock block;
  p.getStateInformation(block);
  Audio_side_probe probe(p);
  std::vector<double> waits_us;
  waits_us.reserve(std::size_t(state.max_iterations));
  for (auto _ : state) {
    p.setStateInformation(block.getData(), int(block.getSize()));
    // Loads come far apart: back to back, the next would take the lock before the waiting thread wakes.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    waits_us.push_back(double(probe.longest_ns.exchange(0)) / 1000.0);
    state.ResumeTiming();
  }
  Report_waits(state, waits_us);
}

BENCHMARK(Save)->ArgName("full_lists")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->ArgName("full_lists")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Load_push_lock_hold)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
