/*
 * Edits the selected fixed temperament and the list it belongs to. Two helpers build the repeated
 * parts, the list buttons and the exponent sliders, from member pointers into the hub and Tuning.
 * Handlers that set a value store it in Tuning first and then call the method that acts on it,
 * because those methods take no arguments. The file buttons go through the hub instead, and the
 * freeze toggle has the manager mark the views.
 */
#include "gui/pages/08_edit.h"

#include "processor/manager.h"
#include "tuning/tuning.h"

namespace {
// Shared by the five exponent sliders. With n3 = 2, n5 = -1 and the others 0 the product is 9/5.
const char* exponent_tip = "Position 3^n3 5^n5 7^n7 11^n11 13^n13 of a new note wrt reference.";
}  // namespace

// A list button of the second row, after its spacer, in its hub member when it has one; `operation`
// changes the list (or, null, the caller sets the click).
juce::TextButton* Page_QV_8::Button(const char* id, const char* text, const char* tooltip, int x, int w,
                                    bool (Tuning::*operation)(), juce::Button* Com::*member) {
  // The joined string lives until the end of this statement, so its c_str() is good for the call
  // and no longer.
  At(Make_label((std::string(id) + "_pad").c_str()), x, 40, 0, 20);
  // Make also sets the hub's pointer to the button, while Make_own serves a button that has no hub
  // member.
  auto* b = At(member ? Make<juce::TextButton>(member, id, text) : Make_own<juce::TextButton>(id, text), x, 40, w, 20);
  b->setTooltip(tooltip);
  if (operation)
    b->onClick = [this, operation] {
      // The operation's bool result is dropped, so this page does no refresh of its own after a
      // list change.
      if (p_com->tuning) (p_com->tuning->*operation)();
    };
  return b;
}

// A caption, the exponent's slider with its buttons and a spacer; an unchanged value does nothing.
void Page_QV_8::Exponent_slider(juce::Slider* Com::*member, const char* id, const char* caption, int Tuning::*setting,
                                int x, int caption_w) {
  At(Make_label((std::string(id) + "_label").c_str(), caption), x, 70, caption_w, 20);
  auto* s = At(Make_slider(member, id, 1, 0, juce::Slider::IncDecButtons), x + caption_w, 70, 120, 20);
  s->setTooltip(exponent_tip);
  // The slider is reached through its hub member when the event comes, and setting selects the
  // exponent, so one lambda body serves all five primes.
  s->onValueChange = [this, member, setting] {
    Tuning* t = p_com->tuning;
    const double v = (p_com->*member)->getValue();
    // Compared as doubles before the cut to int; a slider set from the model stops here and af_E
    // is not run again.
    if (!t || v == double(t->*setting)) return;
    // The exponent must be in place before af_E runs, as the call passes nothing.
    t->*setting = int(v);
    t->af_E();
  };
  At(Make_label((std::string(id) + "_pad").c_str()), x + caption_w + 120, 70, 12, 20);
}

Page_QV_8::Page_QV_8(Com* p_com_) : Page_base(p_com_, 8, "Page_QV_8") {
  At(Make_label("Tuning_Edit_Temperament_pad", ""), 12, 10, 0, 20);
  auto* edit = At(Make<juce::ToggleButton>(&Com::Tuning_Edit_Temperament, "Tuning_Edit_Temperament"), 12, 10, 30, 20);
  edit->setToggleState(false, juce::dontSendNotification);
  edit->setTooltip("Edit this fixed temperament, use the mouse on tunplot or netplot to change the temperament");
  edit->onClick = [this] {
    if (!p_com->tuning) return;
    // Stored first, since af_edit_temperament gets no argument that would tell it whether editing
    // was switched on or off.
    p_com->tuning->Edit_Temperament = p_com->Tuning_Edit_Temperament->getToggleState() ? 1 : 0;
    p_com->tuning->af_edit_temperament();
  };
  At(Make_label("Tuning_Edit_Temperament_label", ": edit temperament"), 42, 10, 156, 20);

  At(Make_label("Tuning_name_temper_label", "name:"), 242, 10, 40, 20);
  auto* name = At(Make<juce::TextEditor>(&Com::Tuning_name_temper, "Tuning_name_temper"), 282, 10, 80, 20);
  name->setName("p_com->Tuning_name_temper");
  name->setTooltip("Name of the selected fixed temperament");
  // Runs on each text change with the whole text, an emptied field included; nothing is filtered
  // here before Rename_temperament gets it.
  name->onTextChange = [this] {
    if (p_com->tuning) p_com->tuning->Rename_temperament(p_com->Tuning_name_temper->getText().toStdString());
  };
  name->setText("", true);
  At(Make_label("Tuning_name_temper_pad", ""), 362, 10, 12, 20);

  Button("Remove_temperament_button", "Remove", "Remove this temperament from the list", 12, 80,
         &Tuning::Remove_temperament, &Com::Remove_temperament_button);
  Button("Duplicate_temperament_button", "Duplicate",
         "Duplicate this temperament and add the new copy  at the end of the list", 116, 104,
         &Tuning::Duplicate_temperament, &Com::Duplicate_temperament_button);
  Button("Move_temperament_up_button", "move up", "Move the temperement  up in the list", 244, 88,
         &Tuning::Move_temperament_up);
  Button("Move_temperament_down_button", "move down", "Move the temperament down in the list", 356, 104,
         &Tuning::Move_temperament_down);
  // The null operation leaves the click unset, so it is assigned on the returned button. Export
  // and import share one hub call, told apart by 1 and 0.
  Button("Export_temperaments_button", "export", "export the list of temperaments to a file", 484, 80, nullptr)
      ->onClick = [this] { p_com->Process_message_Tuning_temperaments_file(1); };
  Button("Import_temperaments_button", "import", "Import the list of temperaments from a file", 588, 80, nullptr)
      ->onClick = [this] { p_com->Process_message_Tuning_temperaments_file(0); };

  // Each x is the previous one plus the caption, 120 for the slider, 12 for the spacer and a gap
  // of 24: 12 + 24 + 120 + 12 + 24 = 192, and after the wider n11 caption 552 + 32 + 156 = 740. A
  // changed caption width moves the sliders to its right.
  Exponent_slider(&Com::Tuning_E_n3, "Tuning_E_n3", "n3:", &Tuning::E_n3, 12, 24);
  Exponent_slider(&Com::Tuning_E_n5, "Tuning_E_n5", "n5:", &Tuning::E_n5, 192, 24);
  Exponent_slider(&Com::Tuning_E_n7, "Tuning_E_n7", "n7:", &Tuning::E_n7, 372, 24);
  Exponent_slider(&Com::Tuning_E_n11, "Tuning_E_n11", "n11:", &Tuning::E_n11, 552, 32);
  Exponent_slider(&Com::Tuning_E_n13, "Tuning_E_n13", "n13:", &Tuning::E_n13, 740, 32);

  At(Make_label("Tuning_freeze_mode_pad", ""), 12, 100, 0, 20);
  auto* freeze = At(Make<juce::ToggleButton>(&Com::Tuning_freeze_mode, "Tuning_freeze_mode"), 12, 100, 30, 20);
  freeze->setToggleState(false, juce::dontSendNotification);
  freeze->setTooltip(
      "1: freeze mode for mouse on tunplot/netplot. This is useful before using button Replace. You can also use "
      "right mouse clic on tunplot/netplot.");
  freeze->onClick = [this] {
    if (!p_com->tuning) return;
    // Stored whether or not a manager exists; the manager is needed just for marking the views.
    p_com->tuning->freeze_mode = p_com->Tuning_freeze_mode->getToggleState() ? 1 : 0;
    if (p_com->manager) p_com->manager->Mark_views();
  };
  At(Make_label("Tuning_freeze_mode_label", ":freeze"), 42, 100, 68, 20);

  At(Make_label("Replace_key_label", "Replace:"), 154, 100, 64, 20);
  auto* replace = At(Make<juce::TextButton>(&Com::Replace_key_button, "Replace_key_button", "C |Db"), 218, 100, 72, 20);
  replace->setTooltip("Replace the selected note by one of these two notes.");
  replace->onClick = [this] {
    if (p_com->tuning) p_com->tuning->Replace_key();
  };
  Trace_end();
}
