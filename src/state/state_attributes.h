#pragma once
// The attribute table of the saved state: one row per key, in the order in which the keys are written,
// with the key's type, the value a load takes when the key is absent or unusable, the range a loaded
// value is kept within, and where its field lies. Save, load and refresh all walk this one table. Keys
// go by name: a key is never renamed or retyped, missing ones take their default, unknown ones are
// ignored. The range is also that of the key's control: the panel's sliders take it from here; a toggle
// (0..1) and a combo of fixed items (0..items - 1) are held to it by the panel test; a combo the hub fills
// from a list at run time (temperaments, chords, instruments) has 0..INT_MAX, its list bounding it.
#include <atomic>
#include <climits>
#include <string>
#include <vector>

class Parameters;

// Where an attribute's value lives: exactly one pointer is set (none when its object is missing).
struct State_field {
  int* i = nullptr;
  double* d = nullptr;
  std::string* s = nullptr;
  std::atomic<int>* ai = nullptr;
  std::atomic<double>* ad = nullptr;
  bool Exists() const { return i || d || s || ai || ad; }
  double Number() const;
  void Set_number(double value) const;
};

enum class Attribute_type { I, D, S, L };  // int, double, string, list text
enum class Out_of_range { clamp, to_default };

struct State_attribute {
  const char* key;
  Attribute_type type;
  double default_number;
  const char* default_text;  // null for a string: the value its owner was constructed with
  double min, max;
  Out_of_range out;
  State_field (*field)(Parameters&);
};

const std::vector<State_attribute>& State_attributes();
// The row of a key; null when the table has none.
const State_attribute* Find_state_attribute(const char* key);

// An integer attribute's text as C reads it (leading blanks, a sign, the digits; 0 without digits), kept
// whole however large, so that the range clamps it rather than the value wrapping around.
double Read_integer(const std::string& text);
// A number as a load keeps it: non-finite gives the default; outside the range, clamped or the default.
double Loaded_number(const State_attribute& row, double value);
