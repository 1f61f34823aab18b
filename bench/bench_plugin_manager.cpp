// How long one GUI tick's exchange keeps the audio thread out: four instances with 16 notes sounding,
// a full copy both ways per iteration, while a second thread takes the locks the way the block loop does
// (the instance's tuning lock, then the lattice lock) and records how long it had to wait. The block
// period at 48 kHz and 64 samples is 1.33 ms. The second case also changes the lattice dimension on every
// exchange, so a fraction table is built each time: the wait must not grow with it. The third runs the
// whole heartbeat tick of an open panel's hub instead of the exchange alone: its 99.9th percentile must
// stay under 2% of the block. The fourth pushes a new list of a thousand temperaments on every exchange:
// the wait must not grow with it either.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "alloc_counter.h"
#include "audio_side_probe.h"
#include "gui/com.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"

namespace {


// Four instances with 4 notes each: 16 sounding.
struct Four_instances : Instances_with_notes {
  Four_instances() : Instances_with_notes(4, 4, 48, 3, false) {}
};

// A thousand temperaments of twelve positions of eight exponents, the longest list the list check lets in.
void Thousand_temperaments(Tuning& t) {
  t.L_temperaments.resize(1);
  t.L_temperaments_name.resize(1);
  for (int i = 1; i < 1000; ++i) {
    t.L_temperaments.emplace_back(12, std::vector<int>{i % 5, 1, -1, 2, 0, 0, 1, -2});
    t.L_temperaments_name.push_back("temperament " + std::to_string(i));
  }
}

void Exchange_with_notes(benchmark::State& state, bool new_dimension, bool whole_tick, bool idle = false,
                         bool new_list = false) {
  static Four_instances setup;
  Processor& p = *setup.instances[0];
  Manager& m = *p.manager;
  std::unique_ptr<Com> hub;
  if (whole_tick) {
    hub = std::make_unique<Com>(nullptr, p.tuning, p.lattice, p.manager, p.pitch, p.tunplot, p.netplot, p.markov,
                                p.musician, p.edsyn, p.midi, p.dynsyn);
    hub->Stop_heartbeat();  // the benchmark runs the ticks
  }
  if (new_list) Thousand_temperaments(*p.tuning);
  m.Exchange();
  Audio_side_probe probe(p);
  std::vector<double> waits_us;  // the longest wait around each exchange
  waits_us.reserve(std::size_t(state.max_iterations));
  ALLOC_MARK();
  for (auto _ : state) {
    p.tuning1->changed = 1;
    m.changed = 1;
    if (new_dimension) p.tuning->i_dim = p.tuning->i_dim == 4 ? 3 : 4;
    if (new_list) p.tuning->L_temperaments[999][0][1] ^= 1;  // an edit of the last one: the list differs
    if (hub)
      hub->timerCallback(0);
    else if (!idle)
      m.Exchange();
    benchmark::DoNotOptimize(p.lattice->L_notes.data());
    // Ticks come 100 ms apart: back to back, the exchange would take the locks again before the
    // waiting thread wakes up, and its wait would measure that instead of one exchange.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    waits_us.push_back(double(probe.longest_ns.exchange(0)) / 1000.0);
    state.ResumeTiming();
  }
  ALLOC_REPORT(state);
  Report_waits(state, waits_us);
  state.counters["notes"] = double(p.lattice->L_notes.size());
}

}  // namespace

// Fixed counts: each iteration also waits out its pause.
BENCHMARK_CAPTURE(Exchange_with_notes, settings_and_16_notes, false, false)
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Exchange_with_notes, with_new_fraction_table, true, false)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Exchange_with_notes, whole_heartbeat_tick, false, true)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Exchange_with_notes, with_new_thousand_temperaments, false, false, false, true)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);
// No exchange at all: the waits the machine alone makes the waiting thread see, the floor of the others.
BENCHMARK_CAPTURE(Exchange_with_notes, no_exchange, false, false, true)->Iterations(20000)->Unit(benchmark::kMicrosecond);
