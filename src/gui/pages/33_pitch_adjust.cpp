#include "gui/pages/33_pitch_adjust.h"

#include "tuning/tuning.h"

namespace {
// Each change of a number field stores the number at the start of its text (0 for none), read the same
// in every locale.
void Store_number(juce::TextEditor* field, Tuning* t, double Tuning::*decimal) {
  field->onTextChange = [field, t, decimal] {
    if (t) t->*decimal = field->getText().getDoubleValue();
  };
}
void Store_number(juce::TextEditor* field, Tuning* t, int Tuning::*integer) {
  field->onTextChange = [field, t, integer] {
    if (t) t->*integer = field->getText().getIntValue();
  };
}
}  // namespace

// The field, 50 wide behind its empty spacer, with its caption at its right; the model's value replaces
// `text` once the page is built.
template <class F>
void Page_QV_33::Number_field(juce::TextEditor* Com::*member, const char* id, const char* text, const char* tooltip,
                              F Tuning::*field, int x, int y, const char* caption, int caption_width) {
  const juce::String name(id);
  At(Make_label((name + "_pad").toRawUTF8()), x, y, 0, 20);
  auto* editor = At(Make<juce::TextEditor>(member, id, "p_com->" + name), x, y, 50, 20);
  editor->setText(text, false);
  editor->setTooltip(tooltip);
  editor->setScrollToShowCursor(false);  // a shown value reads from its start in the narrow field
  Store_number(editor, p_com->tuning, field);
  At(Make_label((name + "_label").toRawUTF8(), caption), x + 50, y, caption_width, 20);
}

void Page_QV_33::Switch(juce::Button* Com::*member, const char* id, const char* tooltip, int Tuning::*field, int y,
                        const char* caption, int caption_width) {
  auto* toggle = Make_toggle(member, id, 12, y, caption, caption_width);
  toggle->setToggleState(false, juce::dontSendNotification);
  toggle->setTooltip(tooltip);
  toggle->onClick = [t = p_com->tuning, toggle, field] {
    if (t) t->*field = toggle->getToggleState() ? 1 : 0;
  };
}

Page_QV_33::Page_QV_33(Com* p_com_) : Page_base(p_com_, 33, "Page_QV_33") {
  Tuning* t = p_com->tuning;
  auto* pitch = Make_button(&Com::Adjust_pitch_button, "Adjust_pitch_button", "Pitch ajdust", 12, 10, 128);
  pitch->setTooltip(
      "Adjust pitch of every note by d_pitch towards the standard diapason. Change pitch in the lists and in the sound");
  pitch->onClick = [t] {
    if (t) t->Adjust_pitch();
  };
  Number_field(&Com::Tuning_d_pitch, "Tuning_d_pitch", "0.1", "shift in pitch after call of function Pitch_adjust",
               &Tuning::d_pitch, 164, 10, ":shift pitch value", 156);
  Switch(&Com::Tuning_opt_adjust_pitch, "Tuning_opt_adjust_pitch", "1:  recurrent call of Adjust_pitch(), 0: no",
         &Tuning::opt_adjust_pitch, 40, ":Recurrent adjust-pitch", 196);
  Number_field(&Com::Tuning_adjust_pitch_dt, "Tuning_adjust_pitch_dt", "20",
               "Period for recurrent call for adjust pitch, in  unit of 30 ms", &Tuning::adjust_pitch_dt, 282, 40,
               "adjust dt:", 92);

  auto* key = Make_button(&Com::Adjust_key_button, "Adjust_key_button", "Key ajdust", 12, 70, 112);
  key->setTooltip("Adjust key of every note  towards the standard diapason.");
  key->onClick = [t] {
    if (t) t->Adjust_key();
  };
  Number_field(&Com::Tuning_d_key, "Tuning_d_key", "0.7", "threshold in pitch under which there is no key Adjust",
               &Tuning::d_key, 148, 70, ":shift key value", 140);
  Switch(&Com::Tuning_opt_adjust_key, "Tuning_opt_adjust_key", "1:  recurrent call of Adjust_key(), 0: no",
         &Tuning::opt_adjust_key, 100, ":Recurrent adjust-key", 180);
  Number_field(&Com::Tuning_adjust_key_dt, "Tuning_adjust_key_dt", "20",
               "Period for recurrent call for adjust key, in  unit of 30 ms", &Tuning::adjust_key_dt, 266, 100,
               "adjust key dt:", 124);
  Trace_end();
}
