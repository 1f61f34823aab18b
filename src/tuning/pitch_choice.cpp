// Pitch choice: a fixed temperament's position for the key, or the fraction of least dissonance with
// respect to the leading notes inside the key's pitch window.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iostream>

#include "tuning/tuning.h"

namespace {
constexpr double no_dissonance_yet = 1073741824.0;  // 2^30: above any real candidate

int mod12(int key) { return ((key % 12) + 12) % 12; }  // also for negative keys, which then end their chain
int div12(int key) { return key >= 0 ? key / 12 : -((11 - key) / 12); }
}  // namespace

void Tuning::Take_snapshot() {
  std::unique_lock<std::mutex> lock(mtx_lirvane, std::defer_lock);
  if (fp == 1) lock.lock();
  const std::vector<Note>& notes = p_lirvane->L_notes;
  std::size_t n = 0;
  for (const Note& note : notes)
    if (note.lead == 1) n++;
  if (n > snapshot.L_n.size()) snapshot.L_n.resize(n);  // grows once, past more leading notes than foreseen
  snapshot.n = 0;
  for (const Note& note : notes) {
    if (note.lead != 1) continue;
    std::array<int, N_primes>& p = snapshot.L_n[snapshot.n++];
    p.fill(0);
    for (std::size_t i = 0; i < note.L_n.size() && i < std::size_t(N_primes); i++) p[i] = note.L_n[i];
  }
  snapshot.X_ref = p_lirvane->X_ref;
}

Tuning::Choice_scope::Choice_scope(Tuning& tuning) : t(tuning) {
  if (t.choice_depth++ > 0) return;
  t.Take_snapshot();
  t.lead_sums.Build(t.snapshot.L_n.data(), t.snapshot.n);
  t.n_neighbours = 0;
  const std::size_t n = t.TR_Ln.size();
  if (t.TR_code.size() != n) {
    t.TR_code.clear();
    for (const std::vector<int>& L : t.TR_Ln) t.TR_code.push_back(Lead_coded(L));
  }
  t.TR_value.resize(n);  // both within the capacity reserved for the largest table
  t.TR_value_from = t.TR_value_to = 0;
}

void Tuning::Lead_values(int first, int end) {
  if (first >= end) return;
  if (TR_value_from == TR_value_to) TR_value_from = TR_value_to = first;
  // Keeps the computed entries one run: a window apart from it brings the entries in between along.
  for (int i = std::min(first, TR_value_from); i < TR_value_from; i++) Lead_value_of(i);
  for (int i = TR_value_to; i < first; i++) Lead_value_of(i);
  TR_value_from = std::min(first, TR_value_from);
  TR_value_to = std::max(first, TR_value_to);
}

double Tuning::Dis_wrt_snapshot(const std::vector<int>& L) const {
  if (snapshot.n == 0) return Dis(L);
  std::array<int, N_primes> c{};
  for (std::size_t i = 0; i < L.size() && i < std::size_t(N_primes); i++) c[i] = L[i];
  double d = 0.0;
  for (std::size_t j = 0; j < snapshot.n; j++) {
    const std::array<int, N_primes>& p = snapshot.L_n[j];
    double dj = 0.0;
    for (int i = 0; i < N_primes; i++) dj += std::abs(c[std::size_t(i)] - p[std::size_t(i)]) * Dis_p[std::size_t(i)];
    d += dj;
  }
  return d;
}

double Tuning::Get_dissonance_wrt_List(const std::vector<int>& L_n) {
  Take_snapshot();
  return Dis_wrt_snapshot(L_n);
}

double Tuning::Get_pitch(int key, std::vector<int>& L_n, double& dis) {
  bool fixed = temperament > 0 && std::size_t(temperament) < L_temperaments.size() &&
               L_temperaments[std::size_t(temperament)].size() >= 12;
  if (!fixed) {
    // The adaptive choice, also for a temperament index or a table (an imported one) that cannot serve.
    double x_low, x_high;
    int level;
    return Choose_pitch(key, N_keys, L_n, dis, L_candidates_work, 0, x_low, x_high, level);
  }
  double X0;
  {
    std::unique_lock<std::mutex> lock(mtx_lirvane, std::defer_lock);
    if (fp == 1) lock.lock();
    X0 = p_lirvane->X0;
    L_n_work = p_lirvane->Ln_min;  // reuses the reserved storage
  }
  int e = key - key_ref;
  const std::vector<int>& entry = L_temperaments[std::size_t(temperament)][std::size_t(mod12(e))];
  L_n = entry;
  if (L_n.empty()) L_n.push_back(0);
  L_n[0] += div12(e);
  dis = Dis(L_n);
  Add_in_place(L_n, L_shift);
  double pitch = X0 + Pitch_x(L_n);
  Sub_in_place(L_n, L_n_work);
  return pitch;
}

void Tuning::Window(int key, int layout, double& x_low, double& x_high, int& level) {
  int r = mod12(key);
  double w = 0.5;
  int k = key, k_ref = key_n_ref;
  bool has_window = true;
  switch (layout) {
    case 1:
      w = 1.0;
      if (r % 2 == 1) k++;
      if (mod12(k_ref) % 2 == 1) k_ref++;
      break;
    case 2: {
      w = 1.5;
      auto to3 = [](int x) {
        int m = ((x % 3) + 3) % 3;
        return m == 1 ? x - 1 : m == 2 ? x + 1 : x;
      };
      k = to3(k);
      k_ref = to3(k_ref);
      break;
    }
    case 3:
      w = 2.0;
      has_window = r == 0 || r == 4 || r == 8;
      level = (r == 2 || r == 6 || r == 10) ? 2 : 3;
      break;
    case 4:
      w = 1.5;
      has_window = r == 0 || r == 4 || r == 7 || r == 9;
      level = (r == 2 || r == 5 || r == 11) ? 2 : 3;
      if (r == 4 || r == 7) k--;
      if (mod12(k_ref) == 4 || mod12(k_ref) == 7) k_ref--;
      break;
    default:
      break;
  }
  if (has_window) {
    level = 1;
    double c = snapshot.X_ref + k - k_ref;
    x_low = c - w + 0.0000001;
    x_high = c + w;
    return;
  }
  int step = (r == 2 || r == 6 || r == 10) ? 2 : 1;
  x_low = Choose_pitch(key - step, layout) + 0.0001;
  x_high = Choose_pitch(key + step, layout) - 0.0001;
}

void Tuning::Scan(double x_low, double x_high, int collect, std::vector<Candidate>& L_candidates, bool exact,
                  int& i_best, double& d_best, int& i_second, double& d_second) {
  const double X_ref = snapshot.X_ref;
  double lo = x_low - X_ref, hi = x_high - X_ref;
  int n = int(TR_Ln.size());
  double N = N_per_semitone;
  int s = int(lo * N + (n / 2) - 5.0);
  // Both ends get a margin of 5 entries, and both are kept inside the table: a window beyond the table
  // takes the table's nearest entry.
  int first = std::min(std::max(s, 0), n - 1);
  int e = int((x_high - x_low) * N + s + 10.0);
  int last = std::min(e, n - 1);
  i_best = i_second = first;
  d_best = d_second = no_dissonance_yet;
  // The choice in pitch order: of equally dissonant fractions the lower ranks first.
  auto rank = [&](int i, double d) {
    if (d < d_best) {
      i_second = i_best;
      d_second = d_best;
      i_best = i;
      d_best = d;
    } else if (d < d_second) {
      i_second = i;
      d_second = d;
    }
  };
  // The table ascends in pitch: the window's entries follow one another.
  const auto x = TR_x.begin();
  const int stop = std::max(first, last + 1);
  first = int(std::lower_bound(x + first, x + stop, lo) - x);
  const int end = int(std::lower_bound(x + first, x + stop, hi) - x);
  if (collect) {
    for (int i = first; i < end; i++) {
      const std::vector<int>& L = TR_Ln[std::size_t(i)];
      double d = Dis_wrt_snapshot(L);
      L_candidates.push_back(Candidate{TR_x[std::size_t(i)] + X_ref, d, L});
      rank(i, d);
    }
    return;
  }
  if (first >= end) return;
  // Only candidates whose sum by prime comes near the lowest (or the second lowest, when the second best
  // is wanted) can rank there; their dissonances are then taken note by note, as the choice is defined.
  Lead_values(first, end);
  const bool second = opt_select == 2 || verbose >= 2;
  double v1 = HUGE_VAL, v2 = HUGE_VAL;
  int j1 = first;
  auto lowest = [&](int i, double v) {
    if (v < v2) {
      if (v < v1) {
        v2 = v1;
        v1 = v;
        j1 = i;
      } else {
        v2 = v;
      }
    }
  };
  const int known = std::min(end, TR_value_to);
  for (int i = first; i < known; i++) lowest(i, TR_value[std::size_t(i)]);
  for (int i = known; i < end; i++) lowest(i, Lead_value_of(i));
  TR_value_to = std::max(end, TR_value_to);
  const double m = lead_sums.Margin();
  const double limit = (second ? v2 : v1) * (1.0 + m);
  if (!second && v2 * (1.0 - m) > limit && limit < no_dissonance_yet) {
    i_best = j1;
    if (exact) d_best = Dis_wrt_snapshot(TR_Ln[std::size_t(j1)]);
    return;
  }
  for (int i = first; i < end; i++)
    if (TR_value[std::size_t(i)] * (1.0 - m) <= limit) rank(i, Dis_wrt_snapshot(TR_Ln[std::size_t(i)]));
}

double Tuning::Choose_pitch(int key, int layout, std::vector<int>& L_n, double& dis,
                            std::vector<Candidate>& L_candidates, int collect, double& x_low, double& x_high,
                            int& level) {
  Choice_scope scope(*this);
  Window(key, layout, x_low, x_high, level);
  int i_best, i_second;
  double d_best, d_second;
  Scan(x_low, x_high, collect, L_candidates, true, i_best, d_best, i_second, d_second);
  if (verbose >= 2) {
    std::cout << " 1st: i=" << i_best << " d=" << d_best << " a/b=" << Convert_Ln_to_AB(TR_Ln[std::size_t(i_best)]);
    std::cout << " 2nd: i=" << i_second << " d=" << d_second
              << " a/b=" << Convert_Ln_to_AB(TR_Ln[std::size_t(i_second)]);
  }
  if (opt_select == 1) {
    L_n = TR_Ln[std::size_t(i_best)];
    dis = d_best;
  } else if (opt_select == 2) {
    L_n = TR_Ln[std::size_t(i_second)];
    dis = d_second;
  }
  double pitch = snapshot.X_ref + Pitch_x(L_n);
  if (verbose >= 2) std::cout << " #--- fin de  tuning_choose_pitch\n";
  return pitch;
}

double Tuning::Choose_pitch(int key, int layout) {
  Choice_scope scope(*this);
  // Keys between their neighbours reach some neighbours twice (layout 4's remainder 11 reaches key + 1
  // from itself and from key - 1): within one choice each is chosen once.
  for (std::size_t i = 0; i < n_neighbours; i++)
    if (neighbours[i].key == key && neighbours[i].layout == layout) return neighbours[i].pitch;
  double x_low, x_high;
  int level;
  int i_best, i_second;
  double d_best, d_second;
  Window(key, layout, x_low, x_high, level);
  Scan(x_low, x_high, 0, L_candidates_work, false, i_best, d_best, i_second, d_second);
  // The full form with a fresh (empty) position: any other opt_select leaves it empty, at X_ref.
  double pitch = snapshot.X_ref;
  if (opt_select == 1) pitch += TR_x[std::size_t(i_best)];
  if (opt_select == 2) pitch += TR_x[std::size_t(i_second)];
  if (n_neighbours < neighbours.size()) neighbours[n_neighbours++] = Neighbour_pitch{key, layout, pitch};
  return pitch;
}
