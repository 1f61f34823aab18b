#include "gui/pages/19_dev_save_load.h"

Page_QV_19::Page_QV_19(Com* p_com_) : Page_base(p_com_, 19, "Page_QV_19") {
  const char* file_tip = "file name to export/import the list of chords";
  At(Make_label(&Com::Manager_chords_file_label, "Manager_chords_file_label", "file:"), 12, 10, 50, row_height);
  // No handler of its own: the dialog's completion shows the chosen path in it.
  At(Make<Path_field>(&Com::Manager_chords_file, "Manager_chords_file", "Manager_chords_file", file_tip), 62, 10, 130,
     row_height);
  auto* select =
      At(Make<juce::TextButton>(&Com::Manager_chords_file_button, "Manager_chords_file_button", "Select file"), 192, 10,
         100, row_height);
  select->setTooltip(file_tip);
  // Exports or imports as the chord page's buttons last chose; the direction stays.
  select->onClick = [this] { p_com->Select_chords_file(); };
  Trace_end();
}
