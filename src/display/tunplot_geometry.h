#pragma once
// Where the pitch view puts a pitch (semitones, 60 = middle C): its row is its octave, its column its
// place within the octave, its staff height that of its nearest key. Pitches that are not finite or lie
// far beyond any keyboard have no row.
#include <cmath>

inline bool Row_of(double p, int& row) {
  if (!std::isfinite(p) || std::fabs(p) > 1e6) return false;
  row = int(std::trunc(p / 12.0));
  return true;
}
inline double Col(double p) { return p - 12.0 * std::floor(p / 12.0); }
inline int Floor_div12(int k) { return k >= 0 ? k / 12 : -((11 - k) / 12); }

// The semitone 0..11 of a pitch's nearest key, -1 for a pitch without a row.
inline int Staff_semitone(double p) {
  int unused;
  if (!Row_of(p, unused)) return -1;
  const int r = int(std::floor(p + 0.5));
  return ((r % 12) + 12) % 12;
}
// Height of a head on the staff: 0.05 per staff step above the row's C, 0.1 below the row.
inline double Staff_y(double p) {
  constexpr int L_note[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
  const int s = Staff_semitone(p);
  if (s < 0) return std::nan("");
  const int r = int(std::floor(p + 0.5));
  return 0.05 * L_note[s] + Floor_div12(r) - 0.1;
}
