// Pitch choice on the audio side, as the note treatment runs it for every note-on, and the fraction table
// build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "alloc_counter.h"
#include "tuning/tuning.h"

namespace {
// A lattice holding n leading notes spread near the reference, the way a dense chord sits.
void fill_leading_notes(Lirvane& lattice, int n) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> e3(-3, 3), e5(-2, 2), e7(-1, 1);
  for (int i = 0; i < n; i++) {
    Note note;
    note.ch_in = i % 16;
    note.key_in = 40 + i;
    note.L_n = {e3(rng) - e5(rng), e3(rng), e5(rng), e7(rng)};
    note.key_n = 60;
    lattice.Add(note);
  }
}

// Args: key layout, i_dim, leading notes. The key has remainder 11, the costliest of layout 4 (seven scans).
void BM_Get_pitch_adaptive(benchmark::State& state) {
  Lirvane lattice(1);
  Tuning tuning(0, 1);
  tuning.p_lirvane = &lattice;
  tuning.N_keys = int(state.range(0));
  tuning.i_dim = int(state.range(1));
  tuning.Create_rational_table();
  fill_leading_notes(lattice, int(state.range(2)));
  tuning.key_n_ref = 60;
  std::vector<int> L_n;
  L_n.reserve(N_primes);
  double dis = 0.0;
  benchmark::DoNotOptimize(tuning.Get_pitch(71, L_n, dis));  // warm-up
  ALLOC_MARK();
  for (auto _ : state) {
    double pitch = tuning.Get_pitch(71, L_n, dis);
    benchmark::DoNotOptimize(pitch);
    benchmark::DoNotOptimize(L_n.data());
  }
  ALLOC_REPORT(state);
}
BENCHMARK(BM_Get_pitch_adaptive)
    ->ArgNames({"layout", "i_dim", "leads"})
    ->ArgsProduct({{0, 4}, {0, 2, 4}, {0, 4, 10, 30}})
    ->Unit(benchmark::kMicrosecond);

// Pitch choice per note-on while 30 leading notes sound, for each key layout of the adaptive choice and for
// a fixed temperament (Arg -1), side by side with the default layout in the same loop so that the ratio
// holds on a loaded machine: each iteration chooses the twelve keys of an octave, then key 71 (remainder
// 11, layout 4's costliest: six windows), in both.
void BM_Pitch_choice_layout(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Lirvane lattice(1);
  Tuning base(0, 1), tested(0, 1);
  for (Tuning* t : {&base, &tested}) {
    t->p_lirvane = &lattice;
    t->key_n_ref = 60;
  }
  fill_leading_notes(lattice, 30);
  const int layout = int(state.range(0));
  if (layout < 0)
    tested.temperament = 1;
  else
    tested.N_keys = layout;
  std::vector<int> L_n;
  L_n.reserve(N_primes);
  double dis = 0.0, octave[2] = {0.0, 0.0}, key_71[2] = {0.0, 0.0};
  auto timed = [&](Tuning& t, int first, int last) {
    const auto t0 = Clock::now();
    for (int key = first; key <= last; key++) benchmark::DoNotOptimize(t.Get_pitch(key, L_n, dis));
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  };
  timed(base, 60, 71), timed(tested, 60, 71);  // warm-up
  ALLOC_MARK();
  for (auto _ : state) {
    int side = 0;
    for (Tuning* t : {&base, &tested}) {
      octave[side] += timed(*t, 60, 71) / 12.0;
      key_71[side] += timed(*t, 71, 71);
      side++;
    }
  }
  ALLOC_REPORT(state);
  const double n = double(state.iterations());
  state.counters["note_on_us"] = octave[1] / n;
  state.counters["key_71_us"] = key_71[1] / n;
  state.counters["x_default"] = octave[1] / octave[0];
  state.counters["x_default_71"] = key_71[1] / key_71[0];
}
BENCHMARK(BM_Pitch_choice_layout)->ArgName("layout")->DenseRange(-1, 4)->Unit(benchmark::kMicrosecond);

// A note-on and its note-off on the shared lattice while n leading notes sound (the note moves the reference).
void BM_Lirvane_add_remove(benchmark::State& state) {
  Lirvane lattice(1);
  fill_leading_notes(lattice, int(state.range(0)));
  Note note;
  note.ch_in = 15;
  note.key_in = 100;
  note.L_n.reserve(N_primes);
  note.L_n = {-2, 0, 1};
  int ch_out, key_out;
  ALLOC_MARK();
  for (auto _ : state) {
    lattice.Add(note);
    lattice.Remove(15, 100, ch_out, key_out);
  }
  ALLOC_REPORT(state);
}
BENCHMARK(BM_Lirvane_add_remove)->ArgName("leads")->Arg(0)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_Create_rational_table(benchmark::State& state) {
  Tuning tuning(0, 0);
  tuning.i_dim = int(state.range(0));
  ALLOC_MARK();
  for (auto _ : state) {
    tuning.Create_rational_table();
    benchmark::DoNotOptimize(tuning.TR_Ln.data());
  }
  ALLOC_REPORT(state);
}
BENCHMARK(BM_Create_rational_table)->ArgName("i_dim")->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
}  // namespace
