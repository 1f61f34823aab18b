#include "gui/pages/05_change_chord.h"

Page_QV_5::Page_QV_5(Com* p_com_) : Page_base(p_com_, 5, "Page_QV_5") {
  Make_button(&Com::Change_chord_button, "Change_chord_button", "Change chord", 12, 10, 128);
  At(Make_label("Tuning_opt_candidate_label", "Note candidate:"), 164, 10, 120, 20);
  auto* candidate = At(Make<juce::ComboBox>(&Com::Tuning_opt_candidate, "Tuning_opt_candidate"), 284, 10, 120, 20);
  candidate->addItemList({"oldest note", "last note", "note min old diss", "note max old diss", " random note"}, 1);
  At(Make_label("Tuning_opt_candidate_pad"), 404, 10, 12, 20);
  Make_toggle(&Com::Tuning_opt_force_change, "Tuning_opt_force_change", 440, 10, ":force change", 116);
  At(Make_label("Tuning_opt_avoid_same_label"), 630, 10, 0, 20);
  At(Make<juce::ComboBox>(&Com::Tuning_opt_avoid_same, "Tuning_opt_avoid_same"), 630, 10, 120, 20)
      ->addItemList({"avoid unisson", "avoid octaves"}, 1);
  At(Make_label("Tuning_opt_avoid_same_pad"), 750, 10, 12, 20);

  At(Make_label("Tuning_shift_key_min_label", "shift key min,max"), 12, 40, 136, 20);
  At(Make_range(&Com::Tuning_shift_key_min, "Tuning_shift_key_min", -20, 20, 1, 0, 0), 148, 40, 120, 20);
  At(Make_label("Tuning_shift_key_min_pad"), 268, 40, 12, 20);
  At(Make_label("Tuning_best_reson_label", "resonance order"), 304, 40, 120, 20);
  At(Make_slider(&Com::Tuning_best_reson, "Tuning_best_reson", 0, 10, 1, 0), 424, 40, 120, 20);
  At(Make_label("Tuning_best_reson_pad"), 544, 40, 12, 20);

  At(Make_label("Tuning_I_key_min_label", "I key min"), 12, 70, 72, 20);
  At(Make<juce::ComboBox>(&Com::Tuning_I_key_min, "Tuning_I_key_min"), 84, 70, 120, 20);
  At(Make_label("Tuning_I_key_min_pad"), 204, 70, 12, 20);
  At(Make_label("Tuning_I_key_max_label", "I key max"), 240, 70, 72, 20);
  At(Make<juce::ComboBox>(&Com::Tuning_I_key_max, "Tuning_I_key_max"), 312, 70, 120, 20);
  At(Make_label("Tuning_I_key_max_pad"), 432, 70, 12, 20);
  Trace_end();
}
