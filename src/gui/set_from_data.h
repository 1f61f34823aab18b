#pragma once
// The set-from-data pass: every control that exists takes its value from the GUI-side model, key by key,
// in the order in which the state load applies the keys. One table holds a row per key: its kind of
// control, where its model field lies, its hub member and, for a meter, its scale. The hub runs the whole
// pass once it has built its pages; the state load sets each key it has read through the same row.
#include <atomic>
#include <string>
#include <vector>

#include "gui/com.h"

enum class Control_kind { toggle, combo, slider, range, text, path, colour, meter, refresh };

// A model field: one of the pointers is set (null when its object is missing).
struct Model_field {
  int* i = nullptr;
  double* d = nullptr;
  std::string* s = nullptr;
  std::atomic<int>* a = nullptr;  // a switch that the audio thread reads too
  std::atomic<double>* ad = nullptr;  // a setting that another thread reads
  bool Exists() const { return i || d || s || a || ad; }
  double Number() const { return i ? double(*i) : d ? *d : a ? double(a->load()) : ad ? ad->load() : 0.0; }
};

struct Set_from_data_row {
  const char* key;
  Control_kind kind;
  Model_field (*field)(Com&);          // the value; the lower one of a two-value slider
  Model_field (*upper)(Com&);          // the upper value of a two-value slider
  juce::Component* (*control)(Com&);  // the hub member named after the key
  double Com::*meter_value;            // a meter's value member (key + "_value")
  double scale;                        // a meter shows value / scale
  void (Com::*refresh)();              // a key with a refresh function
};

const std::vector<Set_from_data_row>& Set_from_data_table();

// Sets one row's control when it exists, by the rule of its kind.
void Set_control(Com& hub, const Set_from_data_row& row);
// Sets the control of one key; false when the table has no row for it.
bool Set_control(Com& hub, const std::string& key);
// Whether the table has a row for a key.
bool Has_control_row(const std::string& key);
// The whole pass, then the open windows' documents.
void Set_from_data(Com& hub);

// A meter's fraction: value / scale within 0..1; not-a-number shows an empty bar.
double Meter_fraction(double value, double scale);
