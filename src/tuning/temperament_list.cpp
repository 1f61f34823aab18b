// The temperament list on the GUI side: centring a fixed temperament and adjusting key_min, the four
// list operations and the name field, and the list's text file.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>
#include <sstream>

#include "tuning/STL.h"
#include "tuning/tuning.h"

namespace {
using Table = std::vector<std::vector<int>>;

void Mark(Tuning& t) {
  if (Tuning_mark_dependents) Tuning_mark_dependents(t);
}

// The selection as an index into both lists, or -1 when it lies outside either.
int Selected(const Tuning& t) {
  const std::size_t n = std::min(t.L_temperaments_name.size(), t.L_temperaments.size());
  return t.temperament >= 0 && std::size_t(t.temperament) < n ? t.temperament : -1;
}

int Entries(const Tuning& t) { return int(std::min(t.L_temperaments_name.size(), t.L_temperaments.size())); }

// A new list or selection: the combo follows, the selection applies, the audio side gets both.
void List_changed(Tuning& t, int selection) {
  t.temperament = selection;
  Panel_call(t, &tuning_panel_ops::Temperament_list);
  t.af_temperament();
  Mark(t);
}

// Reads counts and numbers off the whole text of a list file and says where a read failed. What was
// being read is described only then (`what` returns it), so that a sound file costs no text.
class List_reader {
 public:
  explicit List_reader(const std::string& text_) : text(text_), is(text_) {}

  // The count after the next "=", 0 or more.
  template <class What>
  bool Count(int& n, What what) {
    if (!prochain(is)) return Fail("the file ends before the count of " + what());
    n = -1;
    if (!(is >> n) || n < 0) return Fail("the count of " + what() + " cannot be read");
    return true;
  }
  template <class T, class What>
  bool Item(T& x, What what) {
    if (is >> x) return true;
    return Fail((is.eof() ? "the file ends before " : "cannot read ") + what());
  }

  std::string error;

 private:
  bool Fail(const std::string& what) {
    is.clear();
    const std::streamoff at = is.tellg();
    const std::size_t end = at < 0 ? text.size() : std::min(text.size(), std::size_t(at));
    const auto line = 1 + std::count(text.begin(), text.begin() + std::ptrdiff_t(end), '\n');
    error = "line " + std::to_string(line) + ": " + what;
    return false;
  }
  const std::string& text;
  std::istringstream is;
};

std::string Of(int i, int n, const char* what) {
  return std::string(what) + " " + std::to_string(i + 1) + " of " + std::to_string(n);
}
}  // namespace

void Tuning::Center_Temperament() {
  std::cout << "Tuning::Center_Temperament()" << std::endl;
  if (p_lirvane) L_shift = p_lirvane->Ln_min;
  key_ref = key_n_ref;
  Mark(*this);
}

void Tuning::Adjust_key_min() {
  std::vector<int> L_n;
  double dis;
  const int key = key_n_ref;
  const double pitch = Get_pitch(key, L_n, dis);
  key_n_ref = key + int(std::floor(pitch - key + 0.5));
  Mark(*this);
}

bool Tuning::Remove_temperament() {
  const int i = Selected(*this);
  if (i <= 0) return false;
  L_temperaments_name.erase(L_temperaments_name.begin() + i);
  L_temperaments.erase(L_temperaments.begin() + i);
  List_changed(*this, Entries(*this) - 1);
  return true;
}

bool Tuning::Duplicate_temperament() {
  const int i = Selected(*this);
  if (i <= 0) return false;
  L_temperaments_name.push_back(L_temperaments_name[std::size_t(i)]);
  L_temperaments.push_back(L_temperaments[std::size_t(i)]);
  List_changed(*this, Entries(*this) - 1);
  return true;
}

bool Tuning::Move_temperament_up() {
  const int i = Selected(*this);
  if (i <= 1) return false;
  std::swap(L_temperaments_name[std::size_t(i - 1)], L_temperaments_name[std::size_t(i)]);
  std::swap(L_temperaments[std::size_t(i - 1)], L_temperaments[std::size_t(i)]);
  List_changed(*this, i - 1);
  return true;
}

bool Tuning::Move_temperament_down() {
  const int i = Selected(*this);
  if (i <= 0 || i > Entries(*this) - 2) return false;
  std::swap(L_temperaments_name[std::size_t(i)], L_temperaments_name[std::size_t(i + 1)]);
  std::swap(L_temperaments[std::size_t(i)], L_temperaments[std::size_t(i + 1)]);
  List_changed(*this, i + 1);
  return true;
}

void Tuning::Rename_temperament(const std::string& name) {
  if (name.empty()) return;
  name_temper = name;
  // Only the user's typing in edit mode renames: a refresh that writes an older stored name does not.
  const int i = Selected(*this);
  if (Edit_Temperament != 1 || i <= 0 || L_temperaments_name[std::size_t(i)] == name) return;
  L_temperaments_name[std::size_t(i)] = name;
  Panel_call(*this, &tuning_panel_ops::Temperament_list);
}

void Tuning::Write_temperaments(std::ostream& os) const {
  os << "This file contains a list of temperaments.\n"
     << " It is written automatically in manager.\n"
     << " Do not edit it, except if you respect the conventions.\n";
  os << L_temperaments_name << '\n';
  os << List_header << L_temperaments.size() << '\n';
  for (const Table& table : L_temperaments) os << table << '\n';
  os << '\n';
}

bool Tuning::Read_temperaments(std::istream& in, List_check check, std::string& error) {
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "the file cannot be read";
    return false;
  }
  List_reader r(text);
  std::vector<std::string> names;
  std::vector<Table> tables;
  int n = 0, M = 0;
  bool ok = r.Count(n, [] { return std::string("names"); });
  for (int i = 0; ok && i < n; i++) {
    std::string name;
    ok = r.Item(name, [&] { return Of(i, n, "name"); });
    names.push_back(name);
  }
  ok = ok && r.Count(M, [] { return std::string("temperaments"); });
  for (int t = 0; ok && t < M; t++) {
    auto temperament = [&] { return Of(t, M, "temperament"); };
    int K = 0;
    ok = r.Count(K, [&] { return "positions of " + temperament(); });
    Table table;
    for (int k = 0; ok && k < K; k++) {
      auto position = [&] { return Of(k, K, "position") + " of " + temperament(); };
      int D = 0;
      ok = r.Count(D, [&] { return "exponents of " + position(); });
      std::vector<int> L_n;
      for (int d = 0; ok && d < D; d++) {
        int e = 0;
        ok = r.Item(e, [&] { return Of(d, D, "exponent") + " of " + position(); });
        L_n.push_back(e);
      }
      table.push_back(std::move(L_n));
    }
    tables.push_back(std::move(table));
  }
  if (!ok) {
    error = r.error;
    return false;
  }
  if (const char* refusal = check ? check(names, tables) : nullptr) {
    error = std::string("the list is refused: ") + refusal;
    return false;
  }
  L_temperaments_name.swap(names);
  L_temperaments.swap(tables);
  List_changed(*this, Entries(*this) - 1);
  return true;
}
