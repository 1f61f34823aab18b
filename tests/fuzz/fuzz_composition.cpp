// The composition file reader on any bytes: each text is refused at one of its lines, or accepted with
// square tables whose columns sum to 1 or 0 in magnitude and no more graphs or states than the limits.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "composer/markov.h"

int fuzz_composition(const uint8_t* data, size_t size) {
  if (size > Composition_max_bytes) return 0;  // the file reader refuses these before parsing
  const std::string text(reinterpret_cast<const char*>(data), size);
  Composition c;
  Composition_error e;
  if (!Read_composition(text, c, e, 0)) {
    const int n_lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    if (e.line < 1 || e.line > n_lines || e.what.empty()) __builtin_trap();
    return 0;
  }
  if (c.graphs.size() > std::size_t(Composition_max_graphs)) __builtin_trap();
  std::size_t states = 0;
  for (const Markov_graph& g : c.graphs) {
    const std::size_t n = g.L_etats.size();
    states += n;
    if (g.P_trans.size() != n || g.L_visits.size() != n) __builtin_trap();
    for (std::size_t j = 0; j < n; ++j) {
      if (g.P_trans[j].size() != n) __builtin_trap();
      double S = 0.0;
      for (std::size_t i = 0; i < n; ++i) S += std::fabs(g.P_trans[i][j]);
      if (!(S == 0.0 || std::fabs(S - 1.0) < 1e-9)) __builtin_trap();
    }
  }
  if (states > std::size_t(Composition_max_states)) __builtin_trap();
  return 0;
}
