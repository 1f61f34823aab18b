#include "tuning/chord_file.h"

#include "tuning/STL.h"
#include "tuning/lirvane.h"

namespace {
// More chords than any list may hold are refused before they are read.
constexpr int max_chords_read = 1000;

bool Read_count(std::istream& is, int& n) {
  n = -1;
  return prochain(is) && (is >> n) && n >= 0;
}
}  // namespace

void Write_chord_file(std::ostream& os, const std::vector<std::string>& names,
                      const std::vector<std::vector<Note>>& chords) {
  os << "This file contains a list of chords.\n"
        " It is written automatically in manager.\n"
        " Do not edit it, except if you respect the conventions.\n";
  os << names << "\n";
  os << "vector<T>, size=" << chords.size() << "\n";
  for (const std::vector<Note>& chord : chords) os << chord << "\n";
  os << "\n";
}

std::string Read_chord_file(std::istream& is, std::vector<std::string>& names, std::vector<std::vector<Note>>& chords) {
  names.clear();
  chords.clear();
  int n_names;
  if (!Read_count(is, n_names)) return "no count of names";
  for (int i = 0; i < n_names; i++) {
    std::string name;
    if (!(is >> name)) return "the names end after " + std::to_string(i) + " of " + std::to_string(n_names);
    names.push_back(name);
  }
  int n_chords;
  if (!Read_count(is, n_chords)) return "no count of chords";
  if (n_chords > max_chords_read) return "more than " + std::to_string(max_chords_read) + " chords";
  for (int i = 0; i < n_chords; i++) {
    std::vector<Note> chord;
    // The note-list reader fails the stream on a note or a count cut short.
    if (!(is >> chord)) return "chord " + std::to_string(i) + " of " + std::to_string(n_chords) + " is cut short";
    chords.push_back(std::move(chord));
  }
  // A note count smaller than the notes written leaves fields behind the last chord.
  if (prochain(is)) return "more data after chord " + std::to_string(n_chords - 1);
  return {};
}
