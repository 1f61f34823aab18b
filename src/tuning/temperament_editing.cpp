// Temperament editing on the GUI side: applying a selection and the edit switch, the edited position (from
// the exponent sliders or picked on a display), its two neighbours in the selected table, the replacement
// of one of them, and a new lattice dimension.
#include <cmath>
#include <iostream>

#include "tuning/alert.h"
#include "tuning/tuning.h"

const tuning_panel_ops* tuning_panel = nullptr;

namespace {
using Table = std::vector<std::vector<int>>;

double Pitch_class_of(double x) { return x - 12.0 * std::floor(x / 12.0); }

double Origin_pitch(const Tuning& t) { return t.p_lirvane ? t.p_lirvane->X0 : 60.0; }

// The selected fixed table, or null when the adaptive choice or a table that cannot serve twelve keys is
// selected: nothing here reads outside a table.
Table* Selected_table(Tuning& t) {
  if (t.temperament <= 0 || std::size_t(t.temperament) >= t.L_temperaments.size()) return nullptr;
  Table& T = t.L_temperaments[std::size_t(t.temperament)];
  return T.size() >= 12 ? &T : nullptr;
}

void Mark(Tuning& t) {
  if (Tuning_mark_dependents) Tuning_mark_dependents(t);
}
}  // namespace

void Fold_temperament_by_key(Table& table) {
  for (std::size_t i = 0; i < table.size(); i++) {
    std::vector<int>& p = table[i];
    if (p.empty()) p.push_back(0);
    p[0] += int(std::floor((double(i) - Pitch_x(p)) / 12.0 + 0.5));
  }
}

void Tuning::af_temperament() {
  if (fp == 1) {
    std::cout << "*** Error,Tuning::af_temperament() is forbidden for Processor)";
    return;
  }
  if (!p_com) return;
  if (temperament == 0) Edit_Temperament = 0;
  Panel_call(*this, &tuning_panel_ops::Temperament_controls);
  af_edit_temperament();
  Mark(*this);
}

void Tuning::af_edit_temperament() {
  if (!p_com || (Edit_Temperament != 0 && Edit_Temperament != 1)) return;
  if (Edit_Temperament == 1 && temperament >= 0 && std::size_t(temperament) < L_temperaments_name.size())
    name_temper = L_temperaments_name[std::size_t(temperament)];
  Panel_call(*this, &tuning_panel_ops::Edit_switch);
}

void Tuning::af_E() {
  E_n = std::vector<int>{0, E_n3, E_n5, E_n7, E_n11, E_n13} + L_shift;
  double p = Pitch_x(E_n) + Origin_pitch(*this);
  const int c = 5 - int(std::floor(p / 12.0));  // into the octave from 60 to 72
  E_n[0] += c;
  p += 12.0 * c;
  while (p < 60.0) p += 12.0;
  while (p >= 72.0) p -= 12.0;
  pitch_E_n = p;
  Set_replace_keys();
  Mark(*this);
}

void Tuning::Set_E_n() {
  pitch_E_n = Pitch_x(E_n) + Origin_pitch(*this);
  if (Edit_Temperament == 0) return;
  std::vector<int> d = E_n - L_shift;
  if (d.size() < 6) d.resize(6, 0);
  E_n3 = d[1];
  E_n5 = d[2];
  E_n7 = d[3];
  E_n11 = d[4];
  E_n13 = d[5];
  Panel_call(*this, &tuning_panel_ops::Exponent_sliders);
  Set_replace_keys();
}

void Tuning::Set_replace_keys() {
  replace_key = -1;
  replace_text.clear();
  if (const Table* T = Selected_table(*this)) {
    const double X0 = Origin_pitch(*this);
    const double g = Pitch_class_of(pitch_E_n), h = g + 12.0;
    int found = -1;
    for (std::size_t i = 0; i < 12 && found < 0; i++) {
      const double a = Pitch_class_of(Pitch_x((*T)[i] + L_shift) + X0);
      double b = Pitch_class_of(Pitch_x((*T)[(i + 1) % 12] + L_shift) + X0);
      if (b < a) b += 12.0;
      if ((a < g && g < b) || (a < h && h < b)) found = int(i);
    }
    if (found >= 0) {
      replace_key = found + 12 * int(std::trunc((pitch_E_n - g) / 12.0)) + key_ref - 60;
      replace_text = std::string(Notes[std::size_t(Pitch_class(replace_key))]) + " | " +
                     Notes[std::size_t(Pitch_class(replace_key + 1))];
    } else {
      replace_text = "already";
    }
  }
  Panel_call(*this, &tuning_panel_ops::Replace_text);
}

void Tuning::Replace_key() {
  if (replace_key == -1) return;
  const std::string low = Notes[std::size_t(Pitch_class(replace_key))];
  const std::string high = Notes[std::size_t(Pitch_class(replace_key + 1))];
  // The answer reads the selection as it stands when the user answers, and only while this tuning lives.
  Show_alert("Question to modify the temperament",
             "you have selected a note in the interval [" + low + "," + high + "]. Choose which note to replace:",
             {low, high, "Cancel"}, [this, gate = gate](int button) { gate->Run([&] { Replace_key_answer(button); }); });
}

void Tuning::Replace_key_answer(int button) {
  if (button != 0 && button != 1) return;  // "Cancel", or no answer
  Table* selected = Selected_table(*this);
  if (!selected || replace_key == -1) return;
  Table T = *selected;
  T[std::size_t(Pitch_class(replace_key - key_ref + 60 + button))] = E_n - L_shift;
  Fold_temperament_by_key(T);
  *selected = T;
  Mark(*this);
}

void Tuning::af_i_dim() {
  if (verbose) std::cout << "Tuning::af_i_dim()" << std::endl;
  Create_rational_table();
  Mark(*this);
  if (verbose) std::cout << "end of Tuning::af_i_dim()" << std::endl;
}
