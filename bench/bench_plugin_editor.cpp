// Opening and closing the editor as a host does: createEditor builds the hub, the whole tab tree and
// sets every control from the model; deleting the editor takes it all down. Targets: opening under
// 200 ms, closing under 50 ms (the counters give each as a share of its target).
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "processor/PluginProcessor.h"

namespace {

struct One_instance {
  juce::ScopedJuceInitialiser_GUI runtime;
  std::unique_ptr<Processor> p = std::make_unique<Processor>();
  One_instance() {
    p->setRateAndBufferSizeDetails(48000.0, 64);
    p->prepareToPlay(48000.0, 64);
  }
};

One_instance& Instance() {
  static One_instance setup;
  return setup;
}

void Editor_open(benchmark::State& state) {
  Processor& p = *Instance().p;
  ALLOC_MARK();
  for (auto _ : state) {
    std::unique_ptr<juce::AudioProcessorEditor> editor(p.createEditor());
    benchmark::DoNotOptimize(editor.get());
    state.PauseTiming();
    editor.reset();
    state.ResumeTiming();
  }
  ALLOC_REPORT(state);
}

void Editor_close(benchmark::State& state) {
  Processor& p = *Instance().p;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<juce::AudioProcessorEditor> editor(p.createEditor());
    state.ResumeTiming();
    editor.reset();
  }
}

}  // namespace

BENCHMARK(Editor_open)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Editor_close)->Unit(benchmark::kMillisecond)->Iterations(20);
