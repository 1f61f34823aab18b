#include "gui/pages/08_edit.h"

Page_QV_8::Page_QV_8(Com* p_com_) : Page_base(p_com_, 8, "Page_QV_8") {
  Make_toggle(&Com::Tuning_Edit_Temperament, "Tuning_Edit_Temperament", 12, 10, ": edit temperament", 156);
  At(Make_label("Tuning_name_temper_label", "name:"), 242, 10, 40, 20);
  At(Make<juce::TextEditor>(&Com::Tuning_name_temper, "Tuning_name_temper", "p_com->Tuning_name_temper"), 282, 10, 80,
     20);
  At(Make_label("Tuning_name_temper_pad"), 362, 10, 12, 20);

  Make_button(&Com::Remove_temperament_button, "Remove_temperament_button", "Remove", 12, 40, 80);
  Make_button(&Com::Duplicate_temperament_button, "Duplicate_temperament_button", "Duplicate", 116, 40, 104);
  Make_button(&Com::Move_up_temperament_button, "Move_up_temperament_button", "move up", 244, 40, 88);
  Make_button(&Com::Move_down_temperament_button, "Move_down_temperament_button", "move down", 356, 40, 104);
  Make_button(&Com::Export_temperaments_button, "Export_temperaments_button", "export", 484, 40, 80);
  Make_button(&Com::Import_temperaments_button, "Import_temperaments_button", "import", 588, 40, 80);

  // The five exponents, one group of caption, slider and spacer each, 180 pixels apart.
  struct Exponent {
    juce::Slider* Com::*member;
    const char *id, *label_id, *pad_id, *caption;
  };
  static const Exponent exponents[5] = {
      {&Com::Tuning_E_n3, "Tuning_E_n3", "Tuning_E_n3_label", "Tuning_E_n3_pad", "n3:"},
      {&Com::Tuning_E_n5, "Tuning_E_n5", "Tuning_E_n5_label", "Tuning_E_n5_pad", "n5:"},
      {&Com::Tuning_E_n7, "Tuning_E_n7", "Tuning_E_n7_label", "Tuning_E_n7_pad", "n7:"},
      {&Com::Tuning_E_n11, "Tuning_E_n11", "Tuning_E_n11_label", "Tuning_E_n11_pad", "n11:"},
      {&Com::Tuning_E_n13, "Tuning_E_n13", "Tuning_E_n13_label", "Tuning_E_n13_pad", "n13:"},
  };
  int x = 12;
  for (const Exponent& e : exponents) {
    const int caption = e.caption[2] == ':' ? 24 : 32;  // 8 pixels per character
    At(Make_label(e.label_id, e.caption), x, 70, caption, 20);
    At(Make_slider(e.member, e.id, -100, 100, 1, 0), x + caption, 70, 120, 20);
    At(Make_label(e.pad_id), x + caption + 120, 70, 12, 20);
    x += caption + 120 + 12 + 24;
  }

  Make_toggle(&Com::Tuning_freeze_mode, "Tuning_freeze_mode", 12, 100, ":freeze", 68);
  At(Make_label("Replace_key_label", "Replace:"), 154, 100, 64, 20);
  At(Make<juce::TextButton>(&Com::Replace_key_button, "Replace_key_button", "C |Db"), 218, 100, 72, 20);
  Trace_end();
}
