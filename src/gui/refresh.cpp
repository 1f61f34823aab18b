// Model-to-control refreshes of the hub: the controls whose update takes more than one line.
#include <initializer_list>
#include <string>
#include <vector>

#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/com.h"
#include "gui/model_text.h"
#include "gui/page_base.h"
#include "processor/manager.h"
#include "synth/edsyn.h"
#include "synth/midi.h"
#include "tuning/tuning.h"

namespace {
// An index at or past the list's end, a negative one included (compared as unsigned), becomes the last
// entry; then an empty list's -1 becomes 0. The model keeps the clamped index. The refilled combo selects
// it asynchronously, so its page handler runs afterwards.
void Show_list(juce::ComboBox* combo, const std::vector<std::string>& list, int& choice) {
  if (!combo) return;
  const int n = int(list.size());
  if (unsigned(choice) >= unsigned(n)) choice = n - 1;
  if (choice < 0) choice = 0;
  combo->clear(juce::dontSendNotification);
  for (int i = 0; i < n; ++i) combo->addItem(Model_text(list[std::size_t(i)]), i + 1);
  combo->setSelectedId(choice + 1, juce::sendNotificationAsync);
}

// An octave slider shows a view's range; a change notifies, so its text follows.
void Show_range(juce::Slider* slider, int lower, int upper) {
  if (slider && (slider->getMinValue() != lower || slider->getMaxValue() != upper))
    slider->setMinAndMaxValues(lower, upper, juce::sendNotificationAsync);
}

template <class T>
void Show_text(juce::TextEditor* field, T value) {
  if (field) field->setText(Number_text(value), true);
}
}  // namespace

void Com::Met_a_jour_Tuning_temperament() {
  if (tuning) Show_list(Tuning_temperament, tuning->L_temperaments_name, tuning->temperament);
}
void Com::Met_a_jour_Tuning_opt_select() {
  if (tuning) Show_text(Tuning_opt_select, tuning->opt_select);
}
void Com::Met_a_jour_Tuning_d_pitch() {
  if (tuning) Show_text(Tuning_d_pitch, tuning->d_pitch);
}
void Com::Met_a_jour_Tuning_adjust_pitch_dt() {
  if (tuning) Show_text(Tuning_adjust_pitch_dt, tuning->adjust_pitch_dt);
}
void Com::Met_a_jour_Tuning_d_key() {
  if (tuning) Show_text(Tuning_d_key, tuning->d_key);
}
void Com::Met_a_jour_Tuning_adjust_key_dt() {
  if (tuning) Show_text(Tuning_adjust_key_dt, tuning->adjust_key_dt);
}
void Com::Met_a_jour_Tuning_I_key_min() {
  if (tuning) Show_list(Tuning_I_key_min, tuning->L_names_keys, tuning->I_key_min);
}
void Com::Met_a_jour_Tuning_I_key_max() {
  if (tuning) Show_list(Tuning_I_key_max, tuning->L_names_keys, tuning->I_key_max);
}
void Com::Met_a_jour_Manager_c_stab_shift() {
  if (manager) Show_text(Manager_c_stab_shift, manager->c_stab_shift);
}
void Com::Met_a_jour_Manager_chord() {
  if (manager) Show_list(Manager_chord, manager->L_chords_name, manager->chord);
}
void Com::Met_a_jour_Manager_chord_name() {
  if (Manager_chord_name && manager) Manager_chord_name->setText(Model_text(manager->chord_name), true);
}
void Com::Met_a_jour_Manager_vel_chord() {
  if (manager) Show_value(Manager_vel_chord, manager->vel_chord);
}

// Both thumbs in one call: set one after the other, the lower thumb could not pass the old upper one
// (a range of 2 to 3 could not become 5 to 8).
void Com::Met_a_jour_Tunplot_o_min() {
  if (tunplot) Show_range(Tunplot_o_min, tunplot->o_min, tunplot->o_max);
}
void Com::Met_a_jour_Netplot_o_min() {
  if (netplot) Show_range(Netplot_o_min, netplot->o_min, netplot->o_max);
}
void Com::Met_a_jour_Tunplot_width_forest() {
  if (tunplot) Show_value(Tunplot_width_forest, tunplot->width_forest);
}

void Com::Met_a_jour_EdSyn_choix_category() {
  if (edsyn) Show_list(EdSyn_choix_category, edsyn->Lcategory, edsyn->choix_category);
}
void Com::Met_a_jour_EdSyn_choix_name() {
  if (edsyn) Show_list(EdSyn_choix_name, edsyn->Lnames, edsyn->choix_name);
}
void Com::Met_a_jour_EdSyn_choix_PC() {
  if (edsyn) Show_value(EdSyn_choix_PC, edsyn->choix_PC);
}
void Com::Met_a_jour_Midi_choix_synthe() {
  if (midi) Show_list(Midi_choix_synthe, midi->L_synthe, midi->choix_synthe);
}
void Com::Met_a_jour_Midi_choix_bank() {
  if (midi) Show_list(Midi_choix_bank, midi->Lbank, midi->choix_bank);
}
void Com::Met_a_jour_Midi_choix_category() {
  if (midi) Show_list(Midi_choix_category, midi->Lcategory, midi->choix_category);
}
void Com::Met_a_jour_Midi_choix_name() {
  if (midi) Show_list(Midi_choix_name, midi->Lnames, midi->choix_name);
}
void Com::Met_a_jour_Midi_choix_MSB() {
  if (midi) Show_value(Midi_choix_MSB, midi->choix_MSB);
}
void Com::Met_a_jour_Midi_choix_LSB() {
  if (midi) Show_value(Midi_choix_LSB, midi->choix_LSB);
}
void Com::Met_a_jour_Midi_choix_PC() {
  if (midi) Show_value(Midi_choix_PC, midi->choix_PC);
}

void Com::Enable_Midi_selection(bool enable) {
  for (juce::Component* c : std::initializer_list<juce::Component*>{
           Midi_choix_bank, Midi_choix_category, Midi_choix_name, Midi_choix_MSB, Midi_choix_LSB, Midi_choix_PC})
    if (c) c->setEnabled(enable);
}
void Com::Enable_EdSyn_controls(bool enable) {
  for (juce::Component* c : std::initializer_list<juce::Component*>{
           EdSyn_choix_category, EdSyn_choix_name, EdSyn_choix_PC, EdSyn_choix_volume, EdSyn_choix_reverb,
           EdSyn_choix_chorus, EdSyn_choix_sature})
    if (c) c->setEnabled(enable);
}
