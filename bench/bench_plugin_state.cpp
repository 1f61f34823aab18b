// The saved state: saving and loading an instance's default state (targets 2 ms and 5 ms), and the same
// with both lists full (1,000 temperaments and 1,000 chords of 128 notes), whose figures are reported only.
#include <benchmark/benchmark.h>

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

BENCHMARK(Save)->ArgName("full_lists")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->ArgName("full_lists")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
