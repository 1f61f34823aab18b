// The fixed temperaments every Tuning starts with, and their shift along the lattice.
#include <algorithm>
#include <cmath>

#include "tuning/tuning.h"

void (*Tuning_mark_dependents)(Tuning&) = nullptr;

namespace {
using Table = std::vector<std::vector<int>>;

struct Temperament_def {
  const char* name;
  Table table;
};

// Each position lists exponents of the primes 2, 3, 5, 7 and so on, with absent trailing ones
// zero: {-3, 2} is 9/8, about 2.04 semitones. Entry order gives the values of `temperament`, so
// the empty adaptive table must stay first.
const std::vector<Temperament_def>& builtin_temperaments() {
  static const std::vector<Temperament_def> defs = {
      {"Adaptative", {}},
      {"Harmonic",
       {{0}, {-4, 0, 0, 0, 0, 0, 1}, {-3, 2}, {-4, 0, 0, 0, 0, 0, 0, 1}, {-2, 0, 1}, {-4, 1, 0, 1},
        {-3, 0, 0, 0, 1}, {-1, 1}, {-4, 0, 2}, {-3, 0, 0, 0, 0, 1}, {-2, 0, 0, 1}, {-3, 1, 1}}},
      {"Septicemie",
       {{0, 0, 0, 0}, {-2, 1, -1, 1}, {4, -1, -1, 0}, {-1, -1, 0, 1}, {5, -3, 0, 0}, {1, 1, -1, 0},
        {7, -1, -1, -1}, {2, -1, 0, 0}, {4, 1, -1, -1}, {3, 0, -1, 0}, {-2, 0, 0, 1}, {0, 2, -1, 0}}},
      {"Cube",
       {{0}, {-5, 0, 1, 1}, {-3, 2}, {-8, 2, 1, 1}, {-2, 0, 1}, {-4, 1, 0, 1}, {-5, 2, 1}, {-1, 1},
        {-6, 1, 1, 1}, {-2, 0, 0, 1}, {-3, 1, 1}, {-5, 2, 0, 1}}},
      {"Zarlino",
       {{0}, {4, -1, -1}, {-3, 2}, {1, 1, -1}, {-2, 0, 1}, {2, -1}, {-5, 2, 1}, {-1, 1}, {3, 0, -1},
        {0, -1, 1}, {0, 2, -1}, {-3, 1, 1}}},
      {"Zarlino 3-7",
       {{0, 0, 0, 0}, {-3, 2, 0, 0}, {3, 0, 0, -1}, {-1, -1, 0, 1}, {0, 2, 0, -1}, {-4, 1, 0, 1},
        {2, -1, 0, 0}, {-1, 1, 0, 0}, {5, -1, 0, -1}, {2, 1, 0, -1}, {-2, 0, 0, 1}, {-5, 2, 0, 1}}},
      {"Double star",
       {{0, 0, 0, 0}, {-3, 2, 0, 0}, {3, 0, 0, -1}, {1, 1, -1, 0}, {-2, 0, 1, 0}, {-4, 1, 0, 1},
        {2, -1, 0, 0}, {-1, 1, 0, 0}, {3, 0, -1, 0}, {2, 1, 0, -1}, {-2, 0, 0, 1}, {-3, 1, 1, 0}}},
      {"Pythagore",
       {{0}, {8, -5}, {-3, 2}, {5, -3}, {-6, 4}, {2, -1}, {-9, 6}, {-1, 1}, {7, -4}, {-4, 3}, {4, -2},
        {-7, 5}}},
      {"Charme",
       {{0}, {-11, 7}, {-3, 2}, {-10, 5, 1}, {-6, 4}, {-17, 11}, {-9, 6}, {-1, 1}, {-12, 8}, {-4, 3},
        {-11, 6, 1}, {-7, 5}}},
  };
  return defs;
}
}  // namespace

// Only the exponent of 2 changes: {0, 1}, at 19.02 semitones, becomes {-1, 1} at 7.02. An empty
// table passes through unchanged.
void Normalise_temperament(std::vector<std::vector<int>>& table) {
  for (std::vector<int>& p : table) {
    // The loops below write p[0], so it has to exist.
    if (p.empty()) p.push_back(0);
    // Into the octave [0, 12]; an exact 0 or 12 stays.
    while (Pitch_x(p) < 0) p[0]++;
    while (Pitch_x(p) > 12) p[0]--;
  }
  std::sort(table.begin(), table.end(), sort_Ln);
}

// Names and tables are appended in pairs, so one index serves both lists; a second call would
// append the whole set again.
void Tuning::Construct_temperaments() {
  for (const Temperament_def& d : builtin_temperaments()) {
    L_temperaments_name.push_back(d.name);
    Table t = d.table;
    Normalise_temperament(t);
    L_temperaments.push_back(t);
  }
}

// Rounding per prime makes a step and its inverse cancel exactly in key_ref. From 60, {-1, 1} adds
// -12 + 19 and gives 67; again gives 74, which folds to 62 while L_shift loses one octave.
void Tuning::Temperament_shift(std::vector<int>& step) {
  Add_in_place(L_shift, step);
  for (std::size_t i = 0; i < step.size() && i < std::size_t(N_primes); i++)
    key_ref = key_ref + int(std::round(X_p[i])) * step[i];
  // Each octave added to key_ref also goes into L_shift, so key and pitch move together.
  while (key_ref < 60) {
    Add_in_place(L_shift, {1});
    key_ref += 12;
  }
  while (key_ref > 71) {
    Add_in_place(L_shift, {-1});
    key_ref -= 12;
  }
  // Called last, once L_shift and key_ref agree again.
  if (Tuning_mark_dependents) Tuning_mark_dependents(*this);
}
