#pragma once
// The GUI hub of one open editor. It keeps the editor and the instance's GUI-side model objects, gives each
// of them a pointer back to itself while it lives, and holds the controls that model code enables, disables
// or sets. The pages build the controls and store them here; a control a page has not built stays null, so
// every use tests it. Message thread only.
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class DynSyn;
class EdSyn;
class Editor;
class Lirvane;
class Manager;
class Markov;
class Midi;
class Musician;
class Netplot;
class Pitch;
class Tuning;
class Tunplot;
struct link_hub_ops;
struct selector_hub_ops;
struct tuning_panel_ops;

// The control calls of the tuning engine, installed by every hub (defined beside the tuning engine).
extern const tuning_panel_ops tuning_panel_plugin;
// The network link's calls, installed by every hub (defined beside the link, network/link_plugin.cpp).
extern const link_hub_ops link_hub_plugin;
// The instrument selectors' calls into the hub and the note views, installed when the plug-in loads
// (synth/selector_hub_plugin.cpp).
extern const selector_hub_ops selector_hub_plugin;

class Com {
 public:
  Com(Editor* editor, Tuning* tuning, Lirvane* lattice, Manager* manager, Pitch* pitch, Tunplot* tunplot,
      Netplot* netplot, Markov* markov, Musician* musician, EdSyn* edsyn, Midi* midi, DynSyn* dynsyn);
  ~Com();
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;

  // The pitch view's forest-width slider shows Tunplot's width_forest.
  void Met_a_jour_Tunplot_width_forest();
  // The octave-range slider's two thumbs show Tunplot's o_min and o_max.
  void Met_a_jour_Tunplot_o_min();

  // Selector refreshes. A combo is refilled from its selector's list (id = position + 1) and selects the
  // selector's choice, which is first clamped into the list; a slider takes its selector's number. Both
  // notify asynchronously, so the control's own handler runs afterwards. A control not built is skipped.
  void Met_a_jour_EdSyn_choix_category();
  void Met_a_jour_EdSyn_choix_name();
  void Met_a_jour_EdSyn_choix_PC();
  void Met_a_jour_Midi_choix_synthe();
  void Met_a_jour_Midi_choix_bank();
  void Met_a_jour_Midi_choix_category();
  void Met_a_jour_Midi_choix_name();
  void Met_a_jour_Midi_choix_MSB();
  void Met_a_jour_Midi_choix_LSB();
  void Met_a_jour_Midi_choix_PC();
  // The six controls of the external synthesizer's selection, enabled only while a synthesizer is chosen.
  void Enable_Midi_selection(bool enable);

  Editor* editor;
  Tuning* tuning;
  Lirvane* lattice;
  Manager* manager;
  Pitch* pitch;
  Tunplot* tunplot;
  Netplot* netplot;
  Markov* markov;
  Musician* musician;
  EdSyn* edsyn;
  Midi* midi;
  DynSyn* dynsyn;

  std::unique_ptr<juce::Component> root_page;  // owns every page and control; the editor sizes it
  juce::TabbedButtonBar* tab_bar_root = nullptr;
  juce::TabbedButtonBar* tab_bar_temperaments = nullptr;

  // The internal synthesizer's controls, enabled or disabled together.
  juce::ComboBox* EdSyn_choix_category = nullptr;
  juce::ComboBox* EdSyn_choix_name = nullptr;
  juce::Slider* EdSyn_choix_PC = nullptr;
  juce::Slider* EdSyn_choix_volume = nullptr;
  juce::Slider* EdSyn_choix_reverb = nullptr;
  juce::Slider* EdSyn_choix_chorus = nullptr;
  juce::Slider* EdSyn_choix_sature = nullptr;

  // The external synthesizer: its combo, then its selection, enabled or disabled together.
  juce::ComboBox* Midi_choix_synthe = nullptr;
  juce::ComboBox* Midi_choix_bank = nullptr;
  juce::ComboBox* Midi_choix_category = nullptr;
  juce::ComboBox* Midi_choix_name = nullptr;
  juce::Slider* Midi_choix_MSB = nullptr;
  juce::Slider* Midi_choix_LSB = nullptr;
  juce::Slider* Midi_choix_PC = nullptr;

  // Temperament choice and editing.
  juce::Button* center_temperament = nullptr;  // "Center temperament"
  juce::Button* Tuning_Edit_Temperament = nullptr;
  std::array<juce::Button*, 6> temperament_shift{};  // times and divided by 3, 5 and 7
  juce::ComboBox* Tuning_N_keys = nullptr;
  juce::Button* adjust_key_min = nullptr;  // "Adjust key_min"
  juce::TextEditor* Tuning_name_temper = nullptr;
  std::array<juce::Slider*, 5> Tuning_E_n{};  // the exponents of 3, 5, 7, 11 and 13
  juce::Button* replace = nullptr;            // its text names the two neighbours of the edited note
  juce::Slider* Tuning_N_res = nullptr;
  juce::Button* remove_temperament = nullptr;
  juce::Button* duplicate_temperament = nullptr;
  juce::Button* Tunplot_edit_forest = nullptr;
  juce::Button* Tunplot_opt_staff = nullptr;
  juce::Slider* Tunplot_width_forest = nullptr;
  juce::Slider* Tunplot_o_min = nullptr;  // two thumbs: the lowest and the highest octave shown
  juce::Button* Netplot_opt_forest = nullptr;

  juce::Button* Tuning_hold = nullptr;

  // The network link: its switch, and the id combos that a connect enables and a disconnect disables.
  juce::Button* Tuning_opt_external_connect = nullptr;
  juce::ComboBox* Tuning_id_input = nullptr;
  juce::ComboBox* Tuning_id_output = nullptr;

  // Meters, 0..1: leading notes, load, mean load, bite.
  double meter_N_lead = 0.0, meter_latency = 0.0, meter_latency_mean = 0.0, meter_bite = 0.0;
  juce::ProgressBar* bar_N_lead = nullptr;
  juce::ProgressBar* bar_latency = nullptr;
  juce::ProgressBar* bar_latency_mean = nullptr;
  juce::ProgressBar* bar_bite = nullptr;

  juce::Slider* Pitch_pos = nullptr;                     // the slide-flute servo position
  juce::TextEditor* Pitch_nom_fichier_USB = nullptr;     // the serial device
  juce::TextEditor* Manager_chord_name = nullptr;
  juce::Slider* Manager_vel_chord = nullptr;
};
