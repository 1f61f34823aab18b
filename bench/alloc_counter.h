#pragma once
// Counts heap allocations made through operator new, so a benchmark can report allocations per iteration.
#include <cstdint>

namespace alloc_counter {
std::uint64_t count();  // allocations since the process started
}

// Adds an "allocs/iter" counter to a benchmark: take a mark before the loop, report after it.
#define ALLOC_MARK() const std::uint64_t alloc_mark_ = alloc_counter::count()
#define ALLOC_REPORT(state) \
  (state).counters["allocs/iter"] = benchmark::Counter( \
      double(alloc_counter::count() - alloc_mark_), benchmark::Counter::kAvgIterations)
