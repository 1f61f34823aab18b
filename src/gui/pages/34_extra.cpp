#include "gui/pages/34_extra.h"

#include <cstdlib>

#include "tuning/tuning.h"

Page_QV_34::Page_QV_34(Com* p_com_) : Page_base(p_com_, 34, "Page_QV_34") {
  At(Make_label(&Com::Tuning_opt_select_pad, "Tuning_opt_select_pad"), 12, 10, 0, row_height);
  auto* select = At(Make<juce::TextEditor>(&Com::Tuning_opt_select, "Tuning_opt_select"), 12, 10, 50, row_height);
  select->setName("p_com->Tuning_opt_select");
  select->setText("1", false);  // before the handler: this first text reaches no one
  select->setTooltip("1,2  select the 1st or 2nd  note of minimal dissonance in each intervall of width delta");
  // Reaches the audio side with the next settings push; raises no changed level of its own.
  select->onTextChange = [this] {
    if (p_com->tuning) p_com->tuning->opt_select = std::atoi(p_com->Tuning_opt_select->getText().toRawUTF8());
  };
  At(Make_label(&Com::Tuning_opt_select_label, "Tuning_opt_select_label", ":select 1st or 2nd note of minimal diss."),
     62, 10, 332, row_height);
  Trace_end();
}
