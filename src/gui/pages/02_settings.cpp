/*
 * Builds the controls that choose and shift the temperament and set the leader and hold modes.
 * Handlers read the hub's tuning when they run and do nothing while it is null. The leader and
 * hold toggles also mark the manager as changed, and leader is passed on to the host. The shift
 * buttons sit in a hub array instead of members of their own, so this page clears that array
 * itself.
 */
#include "gui/pages/02_settings.h"

#include <string>
#include <vector>

#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "state/parameters.h"
#include "tuning/tuning.h"

namespace {
// In step, index 1 counts factors of 3, index 2 of 5 and index 3 of 7, with the sign giving the
// direction. Index 0 is zero in each row and trailing zeros are left out, so "/5" is {0, 0, -1}.
struct Shift_def {
  const char* text;
  std::vector<int> step;
  const char* tooltip;
};
// A row's position is also its button's index in the hub array and its place on screen, and its
// text ends the button's component ID.
const Shift_def shifts[6] = {
    {"*3", {0, 1}, "Temperament shift in direction *3 ( + fifth)"},
    {"/3", {0, -1}, "Temperament shift in direction /3 ( - fifth)"},
    {"*5", {0, 0, 1}, "Temperament shift in direction *5 (+ major third)"},
    {"/5", {0, 0, -1}, "Temperament shift in direction /5 (- major third)"},
    {"*7", {0, 0, 0, 1}, "Temperament shift in direction *7 (- tone)"},
    {"/7", {0, 0, 0, -1}, "Temperament shift in direction /7 (+ tone)"},
};
constexpr int leader_parameter = 0;  // the host parameter Tuning_leader
}  // namespace

Page_QV_2::Page_QV_2(Com* p_com_) : Page_base(p_com_, 2, "Page_QV_2") {
  At(Make_label("Tuning_temperament_label", "temperament:"), 12, 10, 96, 20);
  auto* choice = At(Make<juce::ComboBox>(&Com::Tuning_temperament, "Tuning_temperament"), 108, 10, 120, 20);
  choice->setTooltip("Here choose adaptative temperament or some fixed temperament");
  // The hub puts the names in and selects the entry; a notification that finds it selected does nothing.
  choice->onChange = [this] {
    Tuning* t = p_com->tuning;
    int selected;
    // Combo_choice fills selected only when it returns true, so the order of these tests matters.
    // The new index is stored before af_temperament, which takes no argument, is called.
    if (!t || !Combo_choice(*p_com->Tuning_temperament, selected) || selected == t->temperament) return;
    t->temperament = selected;
    t->af_temperament();
  };
  At(Make_label("Tuning_temperament_pad", ""), 228, 10, 12, 20);

  At(Make_label("Tuning_leader_pad", ""), 264, 10, 0, 20);
  auto* leader = At(Make<juce::ToggleButton>(&Com::Tuning_leader, "Tuning_leader"), 264, 10, 30, 20);
  // Setting the state without notification keeps construction from running the handler and writing
  // to the tuning.
  leader->setToggleState(true, juce::dontSendNotification);
  leader->setTooltip("1: the plugin will produce leader notes. 0: will produce follower notes");
  leader->onClick = [this] {
    Tuning* t = p_com->tuning;
    if (!t) return;
    t->leader = p_com->Tuning_leader->getToggleState() ? 1 : 0;
    if (p_com->manager) p_com->manager->changed = 1;
    // The host hears of it only when its parameter differs.
    if (t->p_processor && t->p_processor->parameters)
      t->p_processor->parameters->Push_host_parameter(leader_parameter, t->leader);
  };
  At(Make_label("Tuning_leader_label", ":leader"), 294, 10, 68, 20);

  At(Make_label("Adjust_key_min_pad", ""), 406, 10, 0, 20);
  auto* adjust = At(Make<juce::TextButton>(&Com::Adjust_key_min_button, "Adjust_key_min_button", "Adjust key_min"),
                    406, 10, 144, 20);
  adjust->setTooltip(
      "With adaptative temperament, put key_min such that Pitch(key_min) almost equal key_min, i.e. closest to "
      "diapason. This is useful if playing with acoustic instruments.");
  adjust->onClick = [this] {
    if (p_com->tuning) p_com->tuning->Adjust_key_min();
  };

  for (int k = 0; k < 6; ++k) {
    const Shift_def& s = shifts[k];
    const std::string id = std::string("Temperament_shift_") + s.text;
    // Buttons are 48 wide with a gap of 24: the last, k = 5, spans 372 to 420, and the next
    // control starts at 444.
    At(Make_label((id + "_pad").c_str()), 12 + 72 * k, 40, 0, 20);
    auto* b = At(Make_own<juce::TextButton>(id.c_str(), s.text), 12 + 72 * k, 40, 48, 20);
    b->setTooltip(s.tooltip);
    // k is captured by value because the loop variable is gone by the time of a click.
    b->onClick = [this, k] {
      std::vector<int> step = shifts[k].step;  // the shift may overwrite its argument
      if (p_com->tuning) p_com->tuning->Temperament_shift(step);
    };
    // The array holds a plain pointer; the page owns the button through Make_own, which registers
    // nothing to null this slot.
    p_com->Temperament_shift_button[std::size_t(k)] = b;
  }

  At(Make_label("Center_Temperament_pad", ""), 444, 40, 0, 20);
  auto* centre = At(Make<juce::TextButton>(&Com::Center_Temperament_button, "Center_Temperament_button",
                                           "Center temperament"),
                    444, 40, 176, 20);
  centre->setTooltip(
      "Center the temperament to the note of minimal resonance (this is automatic with the adaptative temperament)");
  centre->onClick = [this] {
    if (p_com->tuning) p_com->tuning->Center_Temperament();
  };

  At(Make_label("Tuning_hold_pad", ""), 644, 40, 0, 20);
  auto* hold = At(Make<juce::ToggleButton>(&Com::Tuning_hold, "Tuning_hold"), 644, 40, 30, 20);
  hold->setToggleState(false, juce::dontSendNotification);
  hold->setTooltip("1: notes are hold, i.e. note_off will be ignored, 0: no MIDICONTROL:TINYPAD, M=0x99, C=0x2c, R=[1, 127]");
  hold->onClick = [this] {
    if (!p_com->tuning) return;
    p_com->tuning->hold = p_com->Tuning_hold->getToggleState() ? 1 : 0;
    if (p_com->manager) p_com->manager->changed = 1;
  };
  At(Make_label("Tuning_hold_label", ":hold mode"), 674, 40, 92, 20);
  Trace_end();
}

// This body runs before the base destructor deletes the buttons, so the hub's array is empty by
// the time they go.
Page_QV_2::~Page_QV_2() { p_com->Temperament_shift_button.fill(nullptr); }
