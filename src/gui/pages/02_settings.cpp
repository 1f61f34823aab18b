#include "gui/pages/02_settings.h"

Page_QV_2::Page_QV_2(Com* p_com_) : Page_base(p_com_, 2, "Page_QV_2") {
  At(Make_label("Tuning_temperament_label", "temperament:"), 12, 10, 96, 20);
  At(Make<juce::ComboBox>(&Com::Tuning_temperament, "Tuning_temperament"), 108, 10, 120, 20);
  At(Make_label("Tuning_temperament_pad"), 228, 10, 12, 20);
  Make_toggle(&Com::Tuning_leader, "Tuning_leader", 264, 10, ":leader", 68);
  Make_button(&Com::Adjust_key_min_button, "Adjust_key_min_button", "Adjust key_min", 406, 10, 144);

  static constexpr const char* shifts[6] = {"*3", "/3", "*5", "/5", "*7", "/7"};
  for (int i = 0; i < 6; ++i) {
    const juce::String n(i);
    const int x = 12 + 72 * i;
    At(Make_label(("Temperament_shift_pad" + n).toRawUTF8()), x, 40, 0, 20);
    At(Make_into<juce::TextButton>(p_com->Temperament_shift_button[std::size_t(i)],
                                   ("Temperament_shift_button" + n).toRawUTF8(), shifts[i]),
       x, 40, 48, 20);
  }
  Make_button(&Com::Center_Temperament_button, "Center_Temperament_button", "Center temperament", 444, 40, 176);
  Make_toggle(&Com::Tuning_hold, "Tuning_hold", 644, 40, ":hold mode", 92);
  Trace_end();
}
