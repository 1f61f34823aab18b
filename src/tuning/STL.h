#pragma once
// List text forms: "vector<T>, size=" N, then one item per line. Readers skip to each "=" and read the
// count, so the words before a "=" are free. Every list file and every persisted list uses these.
//
// A reader stops at the first failure of the stream (end of data, a word where a number belongs): a damaged
// count then cannot make it build a huge list of zeros.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

class Note;

// The line that starts every list, followed by its count.
constexpr const char* List_header = "vector<T>, size=";

std::ostream& operator<<(std::ostream& os, const std::vector<int>& L);
std::ostream& operator<<(std::ostream& os, const std::vector<std::string>& L);  // white space and "" as "_"
std::ostream& operator<<(std::ostream& os, const std::vector<std::vector<int>>& L);
std::ostream& operator<<(std::ostream& os, const Note& n);
std::ostream& operator<<(std::ostream& os, const std::vector<Note>& L);

std::istream& operator>>(std::istream& is, std::vector<int>& L);
std::istream& operator>>(std::istream& is, std::vector<std::string>& L);
std::istream& operator>>(std::istream& is, std::vector<std::vector<int>>& L);
std::istream& operator>>(std::istream& is, std::vector<Note>& L);

// Skips past the next "=" (white space is never compared); 1 unless the end of the stream was reached.
int prochain(std::istream& is);
// Reads raw characters until `marker` has just been read, or to the end of the stream.
void prochain(std::istream& is, const std::string& marker);
