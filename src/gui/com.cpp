#include "gui/com.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "display/tunplot.h"
#include "gui/alert_box.h"
#include "network/link.h"
#include "processor/manager.h"
#include "processor/pitch.h"
#include "synth/dynsyn.h"
#include "synth/edsyn.h"
#include "synth/midi.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

namespace {
template <class T>
void Attach(T* model, Com* hub) {
  if (model) model->p_com = hub;
}
template <class T>
void Detach(T* model, const Com* hub) {
  if (model && model->p_com == hub) model->p_com = nullptr;
}

// A choice at or above the list's size becomes its last entry, then a negative one (an empty list
// included) becomes 0; the model keeps the clamped value.
void Show_list(juce::ComboBox* combo, const std::vector<std::string>& list, int& choice) {
  if (!combo) return;
  const int n = static_cast<int>(list.size());
  if (choice >= n) choice = n - 1;
  if (choice < 0) choice = 0;
  combo->clear(juce::dontSendNotification);
  for (int i = 0; i < n; ++i)
    combo->addItem(juce::String::fromUTF8(list[i].data(), static_cast<int>(list[i].size())), i + 1);
  combo->setSelectedId(choice + 1, juce::sendNotificationAsync);
}

void Show_number(juce::Slider* slider, int value) {
  if (slider && slider->getValue() != value) slider->setValue(value, juce::sendNotificationAsync);
}
}  // namespace

Com::Com(Editor* editor_, Tuning* tuning_, Lirvane* lattice_, Manager* manager_, Pitch* pitch_, Tunplot* tunplot_,
         Netplot* netplot_, Markov* markov_, Musician* musician_, EdSyn* edsyn_, Midi* midi_, DynSyn* dynsyn_)
    : editor(editor_),
      tuning(tuning_),
      lattice(lattice_),
      manager(manager_),
      pitch(pitch_),
      tunplot(tunplot_),
      netplot(netplot_),
      markov(markov_),
      musician(musician_),
      edsyn(edsyn_),
      midi(midi_),
      dynsyn(dynsyn_) {
  Attach(tuning, this);
  Attach(lattice, this);
  Attach(manager, this);
  Attach(pitch, this);
  Attach(edsyn, this);
  Attach(midi, this);
  Attach(dynsyn, this);
  tuning_panel = &tuning_panel_plugin;
  link_hub = &link_hub_plugin;
  if (Show_alert == Show_alert_on_console) Show_alert = Show_alert_juce;  // a test's own recorder stays
}

Com::~Com() {
  Detach(tuning, this);
  Detach(lattice, this);
  Detach(manager, this);
  Detach(pitch, this);
  Detach(edsyn, this);
  Detach(midi, this);
  Detach(dynsyn, this);
  root_page.reset();
}

void Com::Met_a_jour_Tunplot_width_forest() {
  if (Tunplot_width_forest && tunplot && Tunplot_width_forest->getValue() != tunplot->width_forest)
    Tunplot_width_forest->setValue(tunplot->width_forest, juce::dontSendNotification);
}

// Both thumbs in one call: set one after the other, the lower thumb could not pass the old upper one
// (a range of 2 to 3 could not become 4 to 8).
void Com::Met_a_jour_Tunplot_o_min() {
  if (Tunplot_o_min && tunplot)
    Tunplot_o_min->setMinAndMaxValues(tunplot->o_min, tunplot->o_max, juce::sendNotificationAsync);
}

void Com::Met_a_jour_EdSyn_choix_category() {
  if (edsyn) Show_list(EdSyn_choix_category, edsyn->Lcategory, edsyn->choix_category);
}
void Com::Met_a_jour_EdSyn_choix_name() {
  if (edsyn) Show_list(EdSyn_choix_name, edsyn->Lnames, edsyn->choix_name);
}
void Com::Met_a_jour_EdSyn_choix_PC() {
  if (edsyn) Show_number(EdSyn_choix_PC, edsyn->choix_PC);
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
  if (midi) Show_number(Midi_choix_MSB, midi->choix_MSB);
}
void Com::Met_a_jour_Midi_choix_LSB() {
  if (midi) Show_number(Midi_choix_LSB, midi->choix_LSB);
}
void Com::Met_a_jour_Midi_choix_PC() {
  if (midi) Show_number(Midi_choix_PC, midi->choix_PC);
}

void Com::Enable_Midi_selection(bool enable) {
  for (juce::Component* c : std::initializer_list<juce::Component*>{
           Midi_choix_bank, Midi_choix_category, Midi_choix_name, Midi_choix_MSB, Midi_choix_LSB, Midi_choix_PC})
    if (c) c->setEnabled(enable);
}
