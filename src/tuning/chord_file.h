#pragma once
// The chord-list file: a three-line header, the names in the string-list form, then the chords, each a
// note list with absolute lattice positions. Readers skip to each "=", so the header's wording is free.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

class Note;

void Write_chord_file(std::ostream& os, const std::vector<std::string>& names,
                      const std::vector<std::vector<Note>>& chords);

// Reads the whole file into `names` and `chords` (replaced). Returns an empty text when the layout holds
// to its end, else what broke and where; the lists are then partly read and not to be used. A file that
// reads whole may still hold values out of range: the list check decides.
std::string Read_chord_file(std::istream& is, std::vector<std::string>& names, std::vector<std::vector<Note>>& chords);
