#include "gui/pages/20_dev_change_chord.h"

#include "gui/pages/05_change_chord.h"

Page_QV_20::Page_QV_20(Com* p_com_) : Page_base(p_com_, 20, "Page_QV_20") {
  Make<juce::Label>(&Com::Tuning_opt_restrict_D_label, "Tuning_opt_restrict_D_label", "", "restrict Displacement");
  auto* restrict = Make_slider(&Com::Tuning_opt_restrict_D, "Tuning_opt_restrict_D", 0, 10, 1, 0,
                               juce::Slider::IncDecButtons);
  restrict->setTooltip(
      "0: no restriction 1,2,3...:  restrict displacement on the lirvane from those that belongs to a list L_Displ "
      "in process MIDICONTROL:TINYCONTROL, M=0xB0, C=0x0a, R=[0, 10]");
  restrict->onValueChange = [this] { Store_slider(*p_com, p_com->Tuning_opt_restrict_D, &Tuning::opt_restrict_D); };
  Make<juce::Label>(&Com::Tuning_opt_restrict_D_pad, "Tuning_opt_restrict_D_pad");
  Trace_end();
}

void Page_QV_20::resized() {
  p_com->Tuning_opt_restrict_D_label->setBounds(12, 10, 168, 20);
  p_com->Tuning_opt_restrict_D->setBounds(180, 10, 120, 20);
  p_com->Tuning_opt_restrict_D_pad->setBounds(300, 10, 12, 20);
}
