/*
 * Reading and checking are separate steps: the readers turn a text into entries and bound only
 * their count, while the refusal functions test the names against the entries and then the
 * entries' contents. The first violation found decides the answer. Refusals are string literals,
 * so the caller frees nothing.
 */
#include "state/list_check.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tuning/STL.h"
#include "tuning/lirvane.h"

namespace {
constexpr int max_exponents = 8;
constexpr int max_exponent = 1000;

bool Position_ok(const std::vector<int>& L_n) {
  // An empty position passes, and so does {-1000, 3}, while {1001} is refused.
  if (L_n.size() > std::size_t(max_exponents)) return false;
  for (int e : L_n)
    if (std::abs(e) > max_exponent) return false;
  return true;
}
bool Midi_byte(int v) { return v >= 0 && v <= 127; }

const char* Names_refusal(std::size_t names, std::size_t entries) {
  // The count is tested before the names, so two empty lists are refused although their sizes
  // match.
  if (entries == 0 || entries > std::size_t(max_list_entries)) return "a list holds no entry or more than 1000";
  if (names != entries) return "a list has not as many names as entries";
  return nullptr;
}

template <class T>
bool Read_list_of_lists(const std::string& text, std::vector<T>& L) {
  std::istringstream is(text);
  int n = -1;
  // The announced count is bounded before the loop: a text claiming 5000 entries is refused before
  // one is read.
  if (!prochain(is) || !(is >> n) || n < 0 || n > max_list_entries) return false;
  L.clear();
  for (int i = 0; i < n; i++) {
    T entry;
    // On this failure L already holds the earlier entries, so a caller must not use it after
    // false.
    if (!(is >> entry)) return false;
    L.push_back(std::move(entry));
  }
  return true;
}
}  // namespace

const char* Temperament_list_refusal(const std::vector<std::string>& names,
                                     const std::vector<std::vector<std::vector<int>>>& temperaments) {
  if (const char* r = Names_refusal(names.size(), temperaments.size())) return r;
  // Indexing entry 0 relies on Names_refusal having turned away an empty list.
  if (!temperaments[0].empty()) return "the adaptive temperament (entry 0) holds positions";
  for (std::size_t t = 1; t < temperaments.size(); t++) {
    if (temperaments[t].size() != 12) return "a fixed temperament has not 12 positions";
    for (const auto& position : temperaments[t])
      if (!Position_ok(position)) return "a temperament position has more than 8 exponents or one beyond 1000";
  }
  return nullptr;
}

const char* Chord_list_refusal(const std::vector<std::string>& names, const std::vector<std::vector<Note>>& chords) {
  if (const char* r = Names_refusal(names.size(), chords.size())) return r;
  for (const auto& chord : chords) {
    // A chord without notes passes.
    if (chord.size() > std::size_t(max_chord_notes)) return "a chord has more than 128 notes";
    for (const Note& n : chord) {
      const bool channels = n.ch_in >= 0 && n.ch_in <= 15 && n.ch_out >= 0 && n.ch_out <= 15;
      const bool bytes = Midi_byte(n.key_in) && Midi_byte(n.key_n) && Midi_byte(n.key_out) && Midi_byte(n.vel);
      // These need only be finite; a negative or very large value passes.
      const bool finite = std::isfinite(n.pitch_in) && std::isfinite(n.pitch_n) && std::isfinite(n.pitch_out) &&
                          std::isfinite(n.dis);
      if (!channels || !bytes || !finite || !Position_ok(n.L_n)) return "a chord note is out of range";
    }
  }
  return nullptr;
}

bool Read_temperament_list(const std::string& text, std::vector<std::vector<std::vector<int>>>& L) {
  return Read_list_of_lists(text, L);
}
bool Read_chord_list(const std::string& text, std::vector<std::vector<Note>>& L) { return Read_list_of_lists(text, L); }
