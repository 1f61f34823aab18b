#include "gui/pages/33_pitch_adjust.h"

#include "tuning/tuning.h"

namespace {
// A number field: each change stores the number at the start of its text (0 for none), read the same in
// every locale.
juce::TextEditor* Number_field(Page_base& page, juce::TextEditor* Com::*member, const char* id, const char* name,
                               const char* text, const char* tooltip, std::function<void(const juce::String&)> store) {
  auto* field = page.Make<juce::TextEditor>(member, id, name);
  field->setText(text, false);
  field->setTooltip(tooltip);
  field->setScrollToShowCursor(false);  // a shown value reads from its start in the narrow field
  field->onTextChange = [field, store] { store(field->getText()); };
  return field;
}

juce::Button* Switch(Page_base& page, juce::Button* Com::*member, const char* id, const char* tooltip, int Tuning::*field) {
  auto* toggle = page.Make<juce::ToggleButton>(member, id);
  toggle->setToggleState(false, juce::dontSendNotification);
  toggle->setTooltip(tooltip);
  toggle->onClick = [c = page.p_com, toggle, field] {
    if (c->tuning) c->tuning->*field = toggle->getToggleState() ? 1 : 0;
  };
  return toggle;
}
}  // namespace

Page_QV_33::Page_QV_33(Com* p_com_) : Page_base(p_com_, 33, "Page_QV_33") {
  Tuning* t = p_com->tuning;
  auto decimal = [t](double Tuning::*field) {
    return [t, field](const juce::String& text) {
      if (t) t->*field = text.getDoubleValue();
    };
  };
  auto integer = [t](int Tuning::*field) {
    return [t, field](const juce::String& text) {
      if (t) t->*field = text.getIntValue();
    };
  };

  At(Make_label("Adjust_pitch_pad"), 12, 10, 0, 20);
  auto* pitch = At(Make<juce::TextButton>(&Com::Adjust_pitch_button, "Adjust_pitch_button", "Pitch ajdust"), 12, 10,
                   128, 20);
  pitch->setTooltip(
      "Adjust pitch of every note by d_pitch towards the standard diapason. Change pitch in the lists and in the sound");
  pitch->onClick = [t] {
    if (t) t->Adjust_pitch();
  };
  At(Make_label("Tuning_d_pitch_pad"), 164, 10, 0, 20);
  At(Number_field(*this, &Com::Tuning_d_pitch, "Tuning_d_pitch", "p_com->Tuning_d_pitch", "0.1",
                  "shift in pitch after call of function Pitch_adjust", decimal(&Tuning::d_pitch)),
     164, 10, 50, 20);
  At(Make_label("Tuning_d_pitch_label", ":shift pitch value"), 214, 10, 156, 20);

  At(Make_label("Tuning_opt_adjust_pitch_pad"), 12, 40, 0, 20);
  At(Switch(*this, &Com::Tuning_opt_adjust_pitch, "Tuning_opt_adjust_pitch",
            "1:  recurrent call of Adjust_pitch(), 0: no", &Tuning::opt_adjust_pitch),
     12, 40, 30, 20);
  At(Make_label("Tuning_opt_adjust_pitch_label", ":Recurrent adjust-pitch"), 42, 40, 196, 20);
  At(Make_label("Tuning_adjust_pitch_dt_pad"), 282, 40, 0, 20);
  At(Number_field(*this, &Com::Tuning_adjust_pitch_dt, "Tuning_adjust_pitch_dt", "p_com->Tuning_adjust_pitch_dt", "20",
                  "Period for recurrent call for adjust pitch, in  unit of 30 ms", integer(&Tuning::adjust_pitch_dt)),
     282, 40, 50, 20);
  At(Make_label("Tuning_adjust_pitch_dt_label", "adjust dt:"), 332, 40, 92, 20);

  At(Make_label("Adjust_key_pad"), 12, 70, 0, 20);
  auto* key = At(Make<juce::TextButton>(&Com::Adjust_key_button, "Adjust_key_button", "Key ajdust"), 12, 70, 112, 20);
  key->setTooltip("Adjust key of every note  towards the standard diapason.");
  key->onClick = [t] {
    if (t) t->Adjust_key();
  };
  At(Make_label("Tuning_d_key_pad"), 148, 70, 0, 20);
  At(Number_field(*this, &Com::Tuning_d_key, "Tuning_d_key", "p_com->Tuning_d_key", "0.7",
                  "threshold in pitch under which there is no key Adjust", decimal(&Tuning::d_key)),
     148, 70, 50, 20);
  At(Make_label("Tuning_d_key_label", ":shift key value"), 198, 70, 140, 20);

  At(Make_label("Tuning_opt_adjust_key_pad"), 12, 100, 0, 20);
  At(Switch(*this, &Com::Tuning_opt_adjust_key, "Tuning_opt_adjust_key", "1:  recurrent call of Adjust_key(), 0: no",
            &Tuning::opt_adjust_key),
     12, 100, 30, 20);
  At(Make_label("Tuning_opt_adjust_key_label", ":Recurrent adjust-key"), 42, 100, 180, 20);
  At(Make_label("Tuning_adjust_key_dt_pad"), 266, 100, 0, 20);
  At(Number_field(*this, &Com::Tuning_adjust_key_dt, "Tuning_adjust_key_dt", "p_com->Tuning_adjust_key_dt", "20",
                  "Period for recurrent call for adjust key, in  unit of 30 ms", integer(&Tuning::adjust_key_dt)),
     266, 100, 50, 20);
  At(Make_label("Tuning_adjust_key_dt_label", "adjust key dt:"), 316, 100, 124, 20);
  Trace_end();
}
