// The chord list of the chord page: recording the sounding chord and the list operations. The two lists
// keep one name per chord; a state or a file that broke that is refused before it reaches them, and the
// operations here still test the selection against both.
#include <algorithm>

#include "processor/manager.h"
#include "state/list_check.h"
#include "tuning/chord_file.h"

bool Manager::Chord_selected() const {
  return chord >= 0 && std::size_t(chord) < L_chords.size() && std::size_t(chord) < L_chords_name.size();
}

bool Manager::Record_chord() {
  if (!Chord_selected()) return false;
  std::vector<Note>& entry = L_chords[std::size_t(chord)];
  entry = lattice->L_notes;
  for (Note& n : entry) n.L_n = n.L_n + lattice->Ln_min;
  return true;
}

bool Manager::Remove_chord() {
  if (chord == 0 || !Chord_selected()) return false;
  L_chords.erase(L_chords.begin() + chord);
  L_chords_name.erase(L_chords_name.begin() + chord);
  chord = int(std::min(L_chords.size(), L_chords_name.size())) - 1;
  return true;
}

void Manager::Add_chord() {
  L_chords_name.push_back("new");
  L_chords.emplace_back();
  chord = int(L_chords.size()) - 1;
}

bool Manager::Move_chord_up() {
  if (chord <= 0 || !Chord_selected()) return false;
  std::swap(L_chords[std::size_t(chord)], L_chords[std::size_t(chord - 1)]);
  std::swap(L_chords_name[std::size_t(chord)], L_chords_name[std::size_t(chord - 1)]);
  --chord;
  return true;
}

bool Manager::Move_chord_down() {
  if (!Chord_selected() || std::size_t(chord) + 1 >= std::min(L_chords.size(), L_chords_name.size())) return false;
  std::swap(L_chords[std::size_t(chord)], L_chords[std::size_t(chord + 1)]);
  std::swap(L_chords_name[std::size_t(chord)], L_chords_name[std::size_t(chord + 1)]);
  ++chord;
  return true;
}

void Manager::Export_chords(std::ostream& os) const { Write_chord_file(os, L_chords_name, L_chords); }

std::string Manager::Import_chords(std::istream& is) {
  std::vector<std::string> names;
  std::vector<std::vector<Note>> chords;
  std::string error = Read_chord_file(is, names, chords);
  if (error.empty())
    if (const char* refusal = Chord_list_refusal(names, chords)) error = refusal;
  if (!error.empty()) return error;
  L_chords_name.swap(names);
  L_chords.swap(chords);
  return {};
}
