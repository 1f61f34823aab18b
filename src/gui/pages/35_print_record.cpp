/*
 * Builds the controls for printing the sounding notes: a stepper stores the degree of detail in
 * the manager, and a button has the manager print. Both handlers need p_com->manager to be set by
 * the time they run.
 */
#include "gui/pages/35_print_record.h"

#include "processor/manager.h"

Page_QV_35::Page_QV_35(Com* p_com_) : Page_base(p_com_, 35, "Page_QV_35") {
  At(Make_label(&Com::Manager_details_label, "Manager_details_label", "degree of details for Print Event"), 12, 10, 264,
     row_height);
  auto* details = At(Make_slider(&Com::Manager_details, "Manager_details", 1, 0, juce::Slider::IncDecButtons), 276, 10,
                     120, row_height);
  details->setTooltip("0: list of notes   1: chord in Markov format");
  // A GUI-side setting only: nothing is pushed to the audio side.
  details->onValueChange = [this, details] {
    const int value = int(details->getValue());
    // Skips the write when the truncated slider value equals the stored one.
    if (value != p_com->manager->details) p_com->manager->details = value;
  };
  At(Make_label(&Com::Manager_details_pad, "Manager_details_pad"), 396, 10, 12, row_height);
  // This pad has width 0 and shares the button's position, so it takes no room.
  At(Make_label(&Com::Print_Event_pad, "Print_Event_pad"), 432, 10, 0, row_height);
  auto* print = At(Make<juce::TextButton>(&Com::Print_Event_button, "Print_Event_button", "Print Event"), 432, 10, 120,
                   row_height);
  print->setTooltip("Print the note configurations in a terminal. Choose the degree of details. ");
  print->onClick = [this] { p_com->manager->Print_event(); };
  Trace_end();
}
