// The composer: events composed per second while a consumer drains the list (4 graphs, traces off, on a
// clock that never moves, so the pacing never holds it back); and the player's lateness over 500 events
// on the steady clock (p99 and worst in milliseconds, and how many left before their time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "composer/markov.h"

namespace {

double Frozen_now() { return 0.0; }
// Never waits: the delay and the lock are ignored, and the result is whether the wake condition
// already holds.
bool Frozen_sleep(std::condition_variable&, std::unique_lock<std::mutex>&, double, const std::function<bool()>& wake) {
  return wake();
}
const markov_clock_ops frozen_clock = {Frozen_now, Frozen_sleep};

void BM_Composer_events(benchmark::State& state) {
  std::string text = "Duree= 3000\nN= 4\n";
  for (int g = 0; g < 4; ++g)
    text += "Canal= " + std::to_string(g) +
            "\nListe des etats\ns0 | n C5 90 0.5 | N3 2 80 0.5 | r 0.5 |\ns1 | <n E5, n G5> | r 0.5 |\nfin\n"
            "Liste des transitions\ns0 s1 1\ns1 s0 1\ns0 s0 1\nfin\n";
  Composition c;
  Composition_error e;
  if (!Read_composition(text, c, e, 0)) {
    state.SkipWithError("composition refused");
    return;
  }
  Musician musician;
  Markov markov;
  markov.musician = &musician;
  musician.markov = &markov;
  markov.clock = &frozen_clock;
  markov.t_final = c.t_final;
  std::size_t events = 0;
  for (auto _ : state) {
    // Graphs and state are set again so that each iteration starts from the parsed composition.
    markov.pg = c.graphs;
    markov.Ng = int(markov.pg.size());
    markov.etat_composer = 1;
    std::atomic<bool> done{false};
    std::thread consumer([&] {
      for (;; std::this_thread::yield()) {
        // Read before the drain, not after: the flag is set once Loop_composer has returned, so
        // when it reads true the list already holds the last events and this drain counts them.
        // Read afterwards, it could end the thread with events still queued.
        const bool finished = done;
        std::lock_guard<std::mutex> lock(markov.mtx_liste);
        events += markov.liste_event_midi.size();
        markov.liste_event_midi.clear();
        if (finished) return;
      }
    });
    markov.Loop_composer();
    done = true;
    consumer.join();
  }
  // Safe to read without a lock, as each consumer has been joined. With UseRealTime the rate is
  // per second of wall time.
  state.counters["events_per_s"] = benchmark::Counter(double(events), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Composer_events)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<double> arrivals;  // steady seconds
void Record_walk(const std::function<bool(int, Musician&)>& visit) {
  // Static, so that building a Musician for each event does not add to the lateness.
  static Musician sink;
  visit(0, sink);
  arrivals.push_back(markov_steady_clock.Now());
  std::lock_guard<std::mutex> lock(sink.mtx_midi);
  sink.L_midi.clear();
}
const markov_routing_ops recording_routing = {Record_walk};

void BM_Player_lateness(benchmark::State& state) {
  // The routing is global, so it is put back after the loop.
  const markov_routing_ops* saved = markov_routing;
  markov_routing = &recording_routing;
  Musician musician;
  Markov markov;
  markov.musician = &musician;
  musician.markov = &markov;
  constexpr int n = 500;
  std::vector<double> late;
  for (auto _ : state) {
    arrivals.clear();
    for (int k = 0; k < n; ++k) {
      Midi_event ev;
      ev.type = 8;  // one message each
      // Due every 2 ms, from 0.002 s to 1 s for the last of the 500.
      ev.t = 0.002 * (k + 1);
      markov.liste_event_midi.push_back(ev);
    }
    markov.etat_composer = 2;
    musician.Loop_musician();
    // Event k = 4 is due 0.010 s after t0; arriving at t0 + 0.0103 it is 0.3 ms late. A negative
    // value means early.
    for (int k = 0; k < int(arrivals.size()); ++k) late.push_back(arrivals[std::size_t(k)] - musician.t0 - 0.002 * (k + 1));
  }
  markov_routing = saved;
  std::sort(late.begin(), late.end());
  if (late.empty()) return;
  // With 500 values this is index 495.
  state.counters["p99_ms"] = 1000 * late[late.size() * 99 / 100];
  state.counters["max_ms"] = 1000 * late.back();
  state.counters["early"] = double(std::count_if(late.begin(), late.end(), [](double d) { return d < 0; }));
}
BENCHMARK(BM_Player_lateness)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
