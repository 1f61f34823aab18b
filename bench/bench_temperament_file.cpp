// Reading a temperament-list file of a thousand temperaments, the most the list check lets in: the
// import runs on the message thread and should take under 20 ms.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>

#include "alloc_counter.h"
#include "state/list_check.h"
#include "tuning/tuning.h"

namespace {
// A thousand entries, every fixed one twelve positions of eight exponents.
std::string Thousand_temperaments() {
  Tuning t(0, 0);
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> e(-20, 20);
  t.L_temperaments_name.resize(1);
  t.L_temperaments.resize(1);
  while (t.L_temperaments.size() < std::size_t(max_list_entries)) {
    std::vector<std::vector<int>> table(12, std::vector<int>(8));
    for (auto& L : table)
      for (int& x : L) x = e(rng);
    t.L_temperaments.push_back(table);
    t.L_temperaments_name.push_back("temperament " + std::to_string(t.L_temperaments.size()));
  }
  std::ostringstream os;
  t.Write_temperaments(os);
  return os.str();
}

void BM_Read_thousand_temperaments(benchmark::State& state) {
  const std::string text = Thousand_temperaments();
  Tuning t(0, 0);
  ALLOC_MARK();
  for (auto _ : state) {
    std::istringstream is(text);
    std::string error;
    if (!t.Read_temperaments(is, Temperament_list_refusal, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(t.L_temperaments.data());
  }
  ALLOC_REPORT(state);
  state.counters["bytes"] = double(text.size());
  state.counters["entries"] = double(t.L_temperaments.size());
}
}  // namespace

BENCHMARK(BM_Read_thousand_temperaments)->Unit(benchmark::kMillisecond);
