#pragma once
// The one check of a temperament list or a chord list read from outside (a saved state or a list file):
// a pair of names and entries either passes whole or is refused, and the lists in use stay as they were.
// Null when the pair may be used, else why it is refused (a fixed text).
#include <string>
#include <vector>

class Note;

constexpr int max_list_entries = 1000;
constexpr int max_chord_notes = 128;

const char* Temperament_list_refusal(const std::vector<std::string>& names,
                                     const std::vector<std::vector<std::vector<int>>>& temperaments);
const char* Chord_list_refusal(const std::vector<std::string>& names, const std::vector<std::vector<Note>>& chords);

// Reads a list text ("... size=" N, then N entries, each its own list text) when it announces no more
// than max_list_entries; false when the count is missing, too large, or an entry is cut short.
bool Read_temperament_list(const std::string& text, std::vector<std::vector<std::vector<int>>>& L);
bool Read_chord_list(const std::string& text, std::vector<std::vector<Note>>& L);
