#pragma once
// A thread that takes an instance's locks the way the block loop does (the tuning lock, then the lattice
// lock), as often as it can, and keeps the longest wait since it was last asked: how long a GUI-side
// step kept the audio thread out. The block period at 48 kHz and 64 samples is 1.33 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "processor/PluginProcessor.h"
#include "tuning/lirvane.h"

using Clock = std::chrono::steady_clock;
constexpr double block_period_us = 64.0 / 48000.0 * 1e6;

// `count` instances with notes on the shared lattice: instance i plays `notes` keys from
// first_key + notes * key_step * i, key_step apart, on input channel 0, or on channel i with `own_channels`.
struct Instances_with_notes {
  juce::ScopedJuceInitialiser_GUI runtime;
  std::vector<std::unique_ptr<Processor>> instances;
  Instances_with_notes(int count, int notes, int first_key, int key_step, bool own_channels) {
    for (int i = 0; i < count; ++i) {
      instances.push_back(std::make_unique<Processor>());
      Processor& p = *instances.back();
      p.setRateAndBufferSizeDetails(48000.0, 64);
      p.tuning->opt_syn = p.tuning1->opt_syn = 0;
      juce::AudioBuffer<float> audio(2, 64);
      audio.clear();
      juce::MidiBuffer midi;
      for (int k = 0; k < notes; ++k) {
        const unsigned char on[3] = {static_cast<unsigned char>(0x90 + (own_channels ? i : 0)),
                                     static_cast<unsigned char>(first_key + key_step * (notes * i + k)), 90};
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

// The longest waits, one per step: the median, the worst, and the 99.9th percentile, which leaves out the
// rare times the machine took the waiting thread's core away; the last two also as shares of the block.
inline void Report_waits(benchmark::State& state, std::vector<double>& waits_us) {
  std::sort(waits_us.begin(), waits_us.end());
  const double worst = waits_us.empty() ? 0.0 : waits_us.back();
  const double p999 = waits_us.empty() ? 0.0 : waits_us[std::size_t(0.999 * double(waits_us.size() - 1))];
  state.counters["wait_median_us"] = waits_us.empty() ? 0.0 : waits_us[waits_us.size() / 2];
  state.counters["wait_max_us"] = worst;
  state.counters["wait_p99.9_us"] = p999;
  state.counters["max_of_block_%"] = 100.0 * worst / block_period_us;
  state.counters["p99.9_of_block_%"] = 100.0 * p999 / block_period_us;
}
