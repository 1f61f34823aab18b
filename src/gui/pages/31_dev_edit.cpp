#include "gui/pages/31_dev_edit.h"

#include "tuning/tuning.h"

Page_QV_31::Page_QV_31(Com* p_com_) : Page_base(p_com_, 31, "Page_QV_31") {
  const char* file_tip = "file name to export/import the list of temperaments";
  Make<juce::Label>(&Com::Tuning_temperaments_file_label, "Tuning_temperaments_file_label", "", "file:");
  auto* file = Make<juce::TextEditor>(&Com::Tuning_temperaments_file, "Tuning_temperaments_file");
  file->setName("Tuning_temperaments_file");
  file->setTooltip(file_tip);
  auto* select = Make<juce::TextButton>(&Com::Tuning_temperaments_file_button, "Tuning_temperaments_file_button",
                                        "Select file");
  select->setTooltip(file_tip);
  // Imports or exports as the edit page's buttons last chose; the mode stays.
  select->onClick = [this] {
    if (p_com->tuning) p_com->Process_message_Tuning_temperaments_file(p_com->tuning->temperaments_file_mode);
  };

  Make<juce::Label>(&Com::Tuning_N_res_label, "Tuning_N_res_label", "", "N_res");
  auto* n_res = Make_slider(&Com::Tuning_N_res, "Tuning_N_res", 2, 30, 1, 5, juce::Slider::IncDecButtons);
  n_res->setTooltip(
      "Number of most resonant notes to be selected by the editor, near each note of the present temperament");
  n_res->onValueChange = [this] {
    Tuning* t = p_com->tuning;
    const double v = p_com->Tuning_N_res->getValue();
    if (t && v != t->N_res) t->N_res = int(v);
  };
  Make<juce::Label>(&Com::Tuning_N_res_pad, "Tuning_N_res_pad");
  Trace_end();
}

void Page_QV_31::resized() {
  p_com->Tuning_temperaments_file_label->setBounds(12, 10, 50, 20);
  p_com->Tuning_temperaments_file->setBounds(62, 10, 130, 20);
  p_com->Tuning_temperaments_file_button->setBounds(192, 10, 100, 20);
  p_com->Tuning_N_res_label->setBounds(12, 40, 40, 20);
  p_com->Tuning_N_res->setBounds(52, 40, 120, 20);
  p_com->Tuning_N_res_pad->setBounds(172, 40, 12, 20);
}
