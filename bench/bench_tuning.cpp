// Pitch choice on the audio side, as the note treatment runs it for every note-on, and the fraction table
// build.
#include <benchmark/benchmark.h>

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
