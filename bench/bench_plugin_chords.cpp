// The chord page's work. Playing a chord and the total volume take the lattice lock while they queue a
// pair per note into each owner's list: four instances with 16 notes each, the longest wait of a thread
// that takes the locks as the block loop does must stay under 2% of the 1.33 ms block; the time of a whole
// call bounds the hold too, whatever the machine's load does to the waiting thread. Reading a file of
// 1,000 chords of 16 notes must take under 200 ms, and one chord change over 16 notes and key shifts
// -20..20 under 50 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <thread>

#include "alloc_counter.h"
#include "audio_side_probe.h"
#include "processor/manager.h"
#include "tuning/chord_file.h"

namespace {

// Four instances, instance i playing 16 keys on input channel i, no key twice on the lattice; instance 0
// records the sounding chord of all of them, so playing it re-voices every note.
struct Chord_setup : Instances_with_notes {
  Chord_setup() : Instances_with_notes(4, 16, 36, 1, true) {
    Manager& m = *instances[0]->manager;
    m.Exchange();
    m.Record_chord();
  }
  void Empty_lists() {
    for (auto& p : instances) {
      std::lock_guard<std::mutex> lock(p->manager->mtx_L_midi);
      p->manager->L_midi.clear();
      std::lock_guard<std::mutex> lock_tuning(p->tuning->mtx_L_midi);
      p->tuning->L_midi.clear();
    }
  }
};

Chord_setup& Setup() {
  static Chord_setup setup;
  return setup;
}

void Lock_waits(benchmark::State& state, bool total_volume) {
  Chord_setup& setup = Setup();
  Processor& p = *setup.instances[0];
  Manager& m = *p.manager;
  Audio_side_probe probe(p);
  std::vector<double> waits_us;
  waits_us.reserve(std::size_t(state.max_iterations));
  int volume = 0;
  for (auto _ : state) {
    if (total_volume)
      m.Set_total_volume(volume = 50 - volume);
    else
      m.play_chord();
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::microseconds(100));  // the probe's last wait ends
    waits_us.push_back(double(probe.longest_ns.exchange(0)) / 1000.0);
    setup.Empty_lists();
    state.ResumeTiming();
  }
  Report_waits(state, waits_us);
  state.counters["notes"] = double(p.lattice->L_notes.size());
}

// The import as the panel runs it: the whole file read, both lists checked, then taken.
void Read_file(benchmark::State& state) {
  Chord_setup& setup = Setup();
  Manager& m = *setup.instances[1]->manager;
  const std::vector<Note>& chord16 = setup.instances[0]->manager->L_chords[0];
  std::vector<std::vector<Note>> chords(1000, std::vector<Note>(chord16.begin(), chord16.begin() + 16));
  std::ostringstream os;
  Write_chord_file(os, std::vector<std::string>(1000, "chord"), chords);
  const std::string text = os.str();
  for (auto _ : state) {
    std::istringstream is(text);
    if (!m.Import_chords(is).empty()) state.SkipWithError("the file was refused");
  }
  state.counters["bytes"] = double(text.size());
  state.counters["chords"] = double(m.L_chords.size());
}

void Change_chord(benchmark::State& state) {
  Chord_setup& setup = Setup();
  Tuning& t = *setup.instances[0]->tuning;  // 16 of the notes are on its input channel
  t.shift_key_min = -20;
  t.shift_key_max = 20;
  t.I_key_min = 0;
  t.I_key_max = 127;
  for (auto _ : state) {
    t.Change_chord();
    state.PauseTiming();
    setup.Empty_lists();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK_CAPTURE(Lock_waits, play_chord_64_notes, false)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Lock_waits, total_volume_64_notes, true)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Read_file)->Unit(benchmark::kMillisecond);
BENCHMARK(Change_chord)->Unit(benchmark::kMillisecond);
