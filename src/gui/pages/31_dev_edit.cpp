/*
 * Builds the page for the temperament list's file and for the number of resonant notes; its
 * handlers look the tuning up when they fire and do nothing without one.
 */
#include "gui/pages/31_dev_edit.h"

#include "tuning/tuning.h"

Page_QV_31::Page_QV_31(Com* p_com_) : Page_base(p_com_, 31, "Page_QV_31") {
  const char* file_tip = "file name to export/import the list of temperaments";
  At(Make_label(&Com::Tuning_temperaments_file_label, "Tuning_temperaments_file_label", "file:"), 12, 10, 50,
     row_height);
  auto* file =
      At(Make<juce::TextEditor>(&Com::Tuning_temperaments_file, "Tuning_temperaments_file"), 62, 10, 130, row_height);
  file->setName("Tuning_temperaments_file");
  file->setTooltip(file_tip);
  auto* select = At(
      Make<juce::TextButton>(&Com::Tuning_temperaments_file_button, "Tuning_temperaments_file_button", "Select file"),
      192, 10, 100, row_height);
  select->setTooltip(file_tip);
  // Imports or exports as the edit page's buttons last chose; the mode stays.
  select->onClick = [this] {
    if (p_com->tuning) p_com->Process_message_Tuning_temperaments_file(p_com->tuning->temperaments_file_mode);
  };

  At(Make_label(&Com::Tuning_N_res_label, "Tuning_N_res_label", "N_res"), 12, 40, 40, row_height);
  auto* n_res =
      At(Make_slider(&Com::Tuning_N_res, "Tuning_N_res", 1, 5, juce::Slider::IncDecButtons), 52, 40, 120, row_height);
  n_res->setTooltip(
      "Number of most resonant notes to be selected by the editor, near each note of the present temperament");
  n_res->onValueChange = [this] {
    // Fetched at each call, not captured when the page is built, so the handler follows whatever
    // tuning is current.
    Tuning* t = p_com->tuning;
    const double v = p_com->Tuning_N_res->getValue();
    // The slider's double is compared with the integer setting first, so a notification carrying
    // the same value writes nothing; the cast drops any fraction.
    if (t && v != t->N_res) t->N_res = int(v);
  };
  At(Make_label(&Com::Tuning_N_res_pad, "Tuning_N_res_pad"), 172, 40, 12, row_height);
  Trace_end();
}
