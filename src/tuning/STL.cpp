#include "tuning/STL.h"

#include <cctype>

#include "tuning/lirvane.h"

namespace {
const char* const hashes = "###########################";

// Skips to the next "=" and reads the count; false when the stream failed.
bool read_count(std::istream& is, int& n) {
  prochain(is);
  n = 0;
  is >> n;
  return bool(is);
}

template <class T>
bool read_field(std::istream& is, T& value) {
  prochain(is);
  is >> value;
  return bool(is);
}

template <class T>
std::ostream& write_list(std::ostream& os, const std::vector<T>& L) {
  os << List_header << L.size() << std::endl;
  for (const T& x : L) os << x << std::endl;
  return os;
}

// The count, then items until the count is reached or the stream fails.
template <class T>
std::istream& read_list(std::istream& is, std::vector<T>& L) {
  int n;
  bool ok = read_count(is, n);
  L.clear();
  for (int i = 0; ok && i < n; i++) {
    T x;
    if (!(is >> x)) break;
    L.push_back(x);
  }
  return is;
}
}  // namespace

std::ostream& operator<<(std::ostream& os, const std::vector<int>& L) { return write_list(os, L); }

std::ostream& operator<<(std::ostream& os, const std::vector<std::string>& L) {
  os << List_header << L.size() << std::endl;
  // The reader splits at any white space: a blank, a tab or a line break inside a name, or an empty name,
  // would shift every later name onto another entry.
  for (std::string s : L) {
    if (s.empty()) s = "_";
    for (char& c : s)
      if (std::isspace(static_cast<unsigned char>(c))) c = '_';
    os << s << std::endl;
  }
  return os;
}

std::ostream& operator<<(std::ostream& os, const std::vector<std::vector<int>>& L) { return write_list(os, L); }

std::ostream& operator<<(std::ostream& os, const Note& n) {
  os << " ch_in=" << n.ch_in << std::endl;
  os << " key_in=" << n.key_in << std::endl;
  os << " vel=" << n.vel << std::endl;
  os << " pitch_in=" << n.pitch_in << std::endl;
  os << " key_n=" << n.key_n << std::endl;
  os << " pitch_n=" << n.pitch_n << std::endl;
  os << " L_n=" << n.L_n << std::endl;
  os << " dis=" << n.dis << std::endl;
  os << " ch_out=" << n.ch_out << std::endl;
  os << " key_out=" << n.key_out << std::endl;
  os << " pitch_out=" << n.pitch_out << std::endl;
  os << " lead=" << n.lead << std::endl;
  os << " col=" << n.col << std::endl;
  return os;
}

std::ostream& operator<<(std::ostream& os, const std::vector<Note>& L) {
  os << std::endl << hashes << std::endl << "  LIST OF NOTES " << std::endl << std::endl;
  os << "size=" << L.size() << std::endl;
  for (const Note& n : L) os << "-------" << std::endl << n << std::endl;
  os << hashes << std::endl;
  return os;
}

std::istream& operator>>(std::istream& is, std::vector<int>& L) { return read_list(is, L); }
std::istream& operator>>(std::istream& is, std::vector<std::string>& L) { return read_list(is, L); }
std::istream& operator>>(std::istream& is, std::vector<std::vector<int>>& L) { return read_list(is, L); }

std::istream& operator>>(std::istream& is, std::vector<Note>& L) {
  int n;
  bool ok = read_count(is, n);
  L.clear();
  for (int i = 0; ok && i < n; i++) {
    Note note;
    bool read = read_field(is, note.ch_in) && read_field(is, note.key_in) && read_field(is, note.vel) &&
                read_field(is, note.pitch_in) && read_field(is, note.key_n) && read_field(is, note.pitch_n);
    if (read) {
      prochain(is);
      is >> note.L_n;
      read = bool(is) && read_field(is, note.dis) && read_field(is, note.ch_out) && read_field(is, note.key_out) &&
             read_field(is, note.pitch_out) && read_field(is, note.lead) && read_field(is, note.col);
    }
    if (!read) break;  // a note cut short by the end of the data is not entered
    L.push_back(note);
  }
  return is;
}

int prochain(std::istream& is) {
  char c;
  while (is >> c)
    if (c == '=') break;
  return is.eof() ? 0 : 1;
}

void prochain(std::istream& is, const std::string& marker) {
  char c;
  if (marker.empty()) {
    while (is.get(c)) {
    }
    return;
  }
  while (is.get(c)) {
    if (c != marker[0]) continue;
    // A mismatching character is consumed, not tried as a new start.
    std::size_t k = 1;
    while (k < marker.size() && is.get(c) && c == marker[k]) k++;
    if (k == marker.size()) return;
  }
}
