/*
 * Carries the settings of the chord change from their controls into Tuning. A handler compares the
 * control with the model, stores a difference and raises the manager's changed flag, which the
 * next tick picks up; the button instead calls Change_chord directly. The two key combos share
 * Key_chosen, which also keeps the window ordered and within its bounds. The two functions at the
 * end are the general form of such a handler, with the field named by a member pointer.
 */
#include "gui/pages/05_change_chord.h"

#include "processor/manager.h"
#include "tuning/tuning.h"

namespace {
// The GUI side's settings reach the audio side on the next tick.
void Raise_changed(Com& c) {
  // This is a level and not a count: several settings changed before one tick simply leave it at
  // 1. Without a manager the setting is still stored but nothing is flagged.
  if (c.manager) c.manager->changed = 1;
}

// A combo or slider handler: nothing when the model holds the value already, else stored and pushed.
void Store(Com& c, int& field, int value) {
  // Stopping here keeps a control's refresh from flagging a change that did not happen.
  if (value == field) return;
  field = value;
  Raise_changed(c);
}

// The lowest and highest key a chord change may land on, as the tick also bounds them.
constexpr int lowest_key = 24, highest_key = 96;
}  // namespace

Page_QV_5::Page_QV_5(Com* p_com_) : Page_base(p_com_, 5, "Page_QV_5") {
  Com& c = *p_com;
  auto* change = Make_button(&Com::Change_chord_button, "Change_chord_button", "Change chord", 12, 10, 128);
  change->setTooltip(
      "Evolution of the chord according to some parameters MIDICONTROL:TINYCONTROL, M=0xB0, C=0x03, R=[1, 127]");
  change->onClick = [this] {
    if (p_com->tuning) p_com->tuning->Change_chord();
  };
  At(Make_label("Tuning_opt_candidate_label", "Note candidate:"), 164, 10, 120, row_height);
  auto* candidate =
      At(Make<juce::ComboBox>(&Com::Tuning_opt_candidate, "Tuning_opt_candidate"), 284, 10, 120, row_height);
  // Ids start at 1 because JUCE keeps 0 for "nothing selected". The field counts from 0, so
  // opt_candidate 2 selects id 3, "note min old diss".
  int id = 1;
  for (const char* item : {"oldest note", "last note", "note min old diss", "note max old diss", " random note"})
    candidate->addItem(item, id++);
  candidate->setTooltip("Which note is chosen for the next change MIDICONTROL:TINYCONTROL, M=0xB0, C=0x11, R=[0, 4]");
  candidate->onChange = [this] { Store_choice(*p_com, p_com->Tuning_opt_candidate, &Tuning::opt_candidate); };
  // The notification is asynchronous, so it arrives after the constructor has finished;
  // Store_choice then compares it with the model like a user's choice.
  if (c.tuning) candidate->setSelectedId(c.tuning->opt_candidate + 1, juce::sendNotificationAsync);
  At(Make_label("Tuning_opt_candidate_pad"), 404, 10, 12, row_height);
  auto* force = Make_toggle(&Com::Tuning_opt_force_change, "Tuning_opt_force_change", 440, 10, ":force change", 116);
  force->setToggleState(true, juce::dontSendNotification);
  force->setTooltip("1: force the note to change, 0:accept the note to be the same");
  force->onClick = [this, force] {
    if (!p_com->tuning) return;
    p_com->tuning->opt_force_change = force->getToggleState() ? 1 : 0;
    Raise_changed(*p_com);
  };
  At(Make_label("Tuning_opt_avoid_same_label"), 630, 10, 0, row_height);
  auto* avoid =
      At(Make<juce::ComboBox>(&Com::Tuning_opt_avoid_same, "Tuning_opt_avoid_same"), 630, 10, 120, row_height);
  avoid->addItem("avoid unisson", 1);
  avoid->addItem("avoid octaves", 2);
  avoid->setTooltip(
      "0: no restriction, 1: avoid unisson, 2: avoid octaves (and unisson) MIDICONTROL:TINYCONTROL, M=0xB0, C=0x0f, "
      "R=[0, 3]");
  avoid->onChange = [this] { Store_choice(*p_com, p_com->Tuning_opt_avoid_same, &Tuning::opt_avoid_same); };
  if (c.tuning) avoid->setSelectedId(c.tuning->opt_avoid_same + 1, juce::sendNotificationAsync);
  At(Make_label("Tuning_opt_avoid_same_pad"), 750, 10, 12, row_height);
  At(Make_label("Tuning_shift_key_min_label", "shift key min,max"), 12, 40, 136, row_height);
  auto* shift = At(Make_range(&Com::Tuning_shift_key_min, "Tuning_shift_key_min", 1, -7, 6), 148, 40, 120, row_height);
  shift->setTooltip("Minimal and Maximal values of key shift for the function Change-chord. ex: -4, +4");
  shift->onValueChange = [this] { Shift_moved(); };
  At(Make_label("Tuning_shift_key_min_pad"), 268, 40, 12, row_height);
  At(Make_label("Tuning_best_reson_label", "resonance order"), 304, 40, 120, row_height);
  auto* reson = At(Make_slider(&Com::Tuning_best_reson, "Tuning_best_reson", 1, 0), 424, 40, 120, row_height);
  reson->setTooltip(
      "0: select the new note that gives best resonance, 1,2,3..: next MIDICONTROL:TINYCONTROL, M=0xB0, C=0x10, R=[0, "
      "10]");
  reson->onValueChange = [this] { Store_slider(*p_com, p_com->Tuning_best_reson, &Tuning::best_reson); };
  At(Make_label("Tuning_best_reson_pad"), 544, 40, 12, row_height);
  At(Make_label("Tuning_I_key_min_label", "I key min"), 12, 70, 72, row_height);
  auto* key_min = At(Make<juce::ComboBox>(&Com::Tuning_I_key_min, "Tuning_I_key_min"), 84, 70, 120, row_height);
  key_min->setTooltip(
      "Tessiture, minimal value of key  for the function Re-emit. ex:48 MIDICONTROL:TINYCONTROL, M=0xB0, C=0x06, "
      "R=[36, 84]");
  key_min->onChange = [this] { Key_min_chosen(); };
  At(Make_label("Tuning_I_key_min_pad"), 204, 70, 12, row_height);
  At(Make_label("Tuning_I_key_max_label", "I key max"), 240, 70, 72, row_height);
  auto* key_max = At(Make<juce::ComboBox>(&Com::Tuning_I_key_max, "Tuning_I_key_max"), 312, 70, 120, row_height);
  key_max->setTooltip(
      "Maximal value of key for the function Re-emit. ex: 84 MIDICONTROL:TINYCONTROL, M=0xB0, C=0x08, R=[48, 96]");
  key_max->onChange = [this] { Key_max_chosen(); };
  At(Make_label("Tuning_I_key_max_pad"), 432, 70, 12, row_height);
  Trace_end();
}

void Page_QV_5::Shift_moved() {
  Com& c = *p_com;
  if (!c.tuning || !c.Tuning_shift_key_min) return;
  // One slider with two thumbs holds both limits, so moving either thumb runs both stores. Going
  // from -4, 4 to -4, 5 writes shift_key_max alone, since Store skips the equal minimum.
  Store(c, c.tuning->shift_key_min, int(c.Tuning_shift_key_min->getMinValue()));
  Store(c, c.tuning->shift_key_max, int(c.Tuning_shift_key_min->getMaxValue()));
  c.Process_message_Tuning_shift_key_min();
}

// The two ends differ just in their fields and in the sign of side, which mirrors the comparisons
// in Key_chosen.
void Page_QV_5::Key_min_chosen() { Key_chosen(p_com->Tuning_I_key_min, &Tuning::I_key_min, &Tuning::I_key_max, -1); }
void Page_QV_5::Key_max_chosen() { Key_chosen(p_com->Tuning_I_key_max, &Tuning::I_key_max, &Tuning::I_key_min, 1); }

// One end of the key window chosen (side -1 the minimum, 1 the maximum): it never crosses the other end and
// never passes its bound; the combo shows the correction.
void Page_QV_5::Key_chosen(juce::ComboBox* combo, int Tuning::*end, int Tuning::*other, int side) {
  Com& c = *p_com;
  int key;
  // A combo event that repeats the stored key stops here, including one set off by redrawing a
  // corrected key.
  if (!c.tuning || !combo || !Combo_choice(*combo, key) || key == c.tuning->*end) return;
  Tuning& t = *c.tuning;
  // Used for corrections only, since the combo already shows a key that was accepted as chosen.
  auto show = [&] { (c.*(side < 0 ? &Com::Met_a_jour_Tuning_I_key_min : &Com::Met_a_jour_Tuning_I_key_max))(); };
  t.*end = key;
  // Below zero means crossed. A minimum of 70 against a maximum of 60 gives (70 - 60) * -1 = -10
  // and becomes 60; a maximum of 40 against a minimum of 48 gives -8 and becomes 48. Equal ends
  // give 0 and are kept.
  if ((t.*end - t.*other) * side < 0) {
    t.*end = t.*other;
    show();
  }
  const int bound = side < 0 ? lowest_key : highest_key;
  // Here above zero means outside. A minimum of 20 gives (20 - 24) * -1 = 4 and becomes 24; a
  // maximum of 100 gives 4 and becomes 96. This test comes last, so the bound wins even if the
  // other end lies beyond it.
  if ((t.*end - bound) * side > 0) {
    t.*end = bound;
    show();
  }
  // Raised even when the correction has brought back the old key, as when 70 is chosen while both
  // ends are at 60.
  Raise_changed(c);
}

// The field comes as a member pointer and not as a reference, so that c.tuning can be tested
// before anything is read through it.
void Store_choice(Com& c, juce::ComboBox* combo, int Tuning::*field) {
  int choice;
  if (c.tuning && combo && Combo_choice(*combo, choice)) Store(c, c.tuning->*field, choice);
}
void Store_slider(Com& c, juce::Slider* slider, int Tuning::*field) {
  // The slider's double is cut to an int before Store compares it, so 3.4 against a stored 3
  // counts as unchanged.
  if (c.tuning && slider) Store(c, c.tuning->*field, int(slider->getValue()));
}
