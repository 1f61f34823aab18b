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
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "alloc_counter.h"
#include "gui/com.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double block_period_us = 64.0 / 48000.0 * 1e6;

struct Four_instances {
  juce::ScopedJuceInitialiser_GUI runtime;
  std::vector<std::unique_ptr<Processor>> instances;
  Four_instances() {
    for (int i = 0; i < 4; ++i) {
      instances.push_back(std::make_unique<Processor>());
      Processor& p = *instances.back();
      p.setRateAndBufferSizeDetails(48000.0, 64);
      p.tuning->opt_syn = p.tuning1->opt_syn = 0;
      juce::AudioBuffer<float> audio(2, 64);
      audio.clear();
      juce::MidiBuffer midi;
      for (int k = 0; k < 4; ++k) {
        const unsigned char on[3] = {0x90, static_cast<unsigned char>(48 + 12 * i + 3 * k), 90};
        midi.addEvent(on, 3, 0);
      }
      p.processBlock(audio, midi);
    }
  }
};

// Waits for the locks as the audio thread would, as often as it can, and keeps the longest wait since
// the last time it was asked.
struct Audio_side_probe {
  Processor& p;
  std::atomic<bool> running{true};
  std::atomic<long long> longest_ns{0};
  std::thread thread;
  explicit Audio_side_probe(Processor& processor) : p(processor), thread([this] { Run(); }) {}
  ~Audio_side_probe() {
    running = false;
    thread.join();
  }
  void Run() {
    while (running) {
      // Spinning on try_lock keeps the thread awake, so the wait is the time the locks were held and
      // not the time the system takes to wake a blocked thread.
      const auto t0 = Clock::now();
      std::unique_lock<std::mutex> lock_tuning(p.mtx_tuning1, std::defer_lock);
      while (!lock_tuning.try_lock()) {
      }
      std::unique_lock<std::mutex> lock(mtx_lirvane, std::defer_lock);
      while (!lock.try_lock()) {
      }
      const long long waited = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
      lock.unlock();
      lock_tuning.unlock();
      if (waited > longest_ns) longest_ns = waited;
      std::this_thread::yield();
    }
  }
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
  // The worst exchange, and the 99.9th percentile, which leaves out the rare times the machine took
  // the waiting thread's core away.
  std::sort(waits_us.begin(), waits_us.end());
  const double worst = waits_us.empty() ? 0.0 : waits_us.back();
  const double p999 = waits_us.empty() ? 0.0 : waits_us[std::size_t(0.999 * double(waits_us.size() - 1))];
  state.counters["wait_median_us"] = waits_us.empty() ? 0.0 : waits_us[waits_us.size() / 2];
  state.counters["wait_max_us"] = worst;
  state.counters["wait_p99.9_us"] = p999;
  state.counters["max_of_block_%"] = 100.0 * worst / block_period_us;
  state.counters["p99.9_of_block_%"] = 100.0 * p999 / block_period_us;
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
