#pragma once
// What the instrument selectors ask of the plug-in around them: refreshes of the GUI hub's selector
// controls and the octave range of the two note views. The plug-in installs its table at start-up;
// without one (the platform-free library and its tests) the selectors only update their own fields
// and message lists. Hub entries are called only with a non-null hub; any entry may be null.
class Com;
class Processor;

struct selector_hub_ops {
  void (*Met_a_jour_EdSyn_choix_category)(Com*);
  void (*Met_a_jour_EdSyn_choix_name)(Com*);
  void (*Met_a_jour_EdSyn_choix_PC)(Com*);
  void (*Met_a_jour_Midi_choix_bank)(Com*);
  void (*Met_a_jour_Midi_choix_category)(Com*);
  void (*Met_a_jour_Midi_choix_name)(Com*);
  void (*Met_a_jour_Midi_choix_MSB)(Com*);
  void (*Met_a_jour_Midi_choix_LSB)(Com*);
  void (*Met_a_jour_Midi_choix_PC)(Com*);
  void (*Enable_Midi_selection)(Com*, bool enable);  // bank, category, name combos; MSB, LSB, PC sliders
  void (*Met_a_jour_Tunplot_o_min)(Com*);
  // Pitch view o_min/o_max and redraw, copied into the lattice view (state 1); called hub or not.
  void (*Set_views_octave_range)(Processor*, int o_min, int o_max);
};

extern const selector_hub_ops* selector_hub;  // null until the plug-in installs its table

// Calls one hub refresh when both the hub and the entry exist.
inline void Hub_call(void (*selector_hub_ops::*entry)(Com*), Com* p_com) {
  if (p_com && selector_hub && selector_hub->*entry) (selector_hub->*entry)(p_com);
}
inline void Hub_call(void (*selector_hub_ops::*entry)(Com*, bool), Com* p_com, bool value) {
  if (p_com && selector_hub && selector_hub->*entry) (selector_hub->*entry)(p_com, value);
}
