/*
 * Offers a single stepper whose value goes through Store_slider to the tuning field
 * opt_restrict_D.
 */
#include "gui/pages/20_dev_change_chord.h"

#include "gui/pages/05_change_chord.h"

Page_QV_20::Page_QV_20(Com* p_com_) : Page_base(p_com_, 20, "Page_QV_20") {
  At(Make_label(&Com::Tuning_opt_restrict_D_label, "Tuning_opt_restrict_D_label", "restrict Displacement"), 12, 10, 168,
     row_height);
  auto* restrict =
      At(Make_slider(&Com::Tuning_opt_restrict_D, "Tuning_opt_restrict_D", 1, 0, juce::Slider::IncDecButtons), 180, 10,
         120, row_height);
  restrict->setTooltip(
      "0: no restriction 1,2,3...:  restrict displacement on the lirvane from those that belongs to a list L_Displ "
      "in process MIDICONTROL:TINYCONTROL, M=0xB0, C=0x0a, R=[0, 10]");
  // The handler fetches the slider pointer from the hub each time it runs, so that member must
  // still point at this slider then.
  restrict->onValueChange = [this] { Store_slider(*p_com, p_com->Tuning_opt_restrict_D, &Tuning::opt_restrict_D); };
  At(Make_label(&Com::Tuning_opt_restrict_D_pad, "Tuning_opt_restrict_D_pad"), 300, 10, 12, row_height);
  Trace_end();
}
