#include "gui/pages/35_print_record.h"

#include "processor/manager.h"

Page_QV_35::Page_QV_35(Com* p_com_) : Page_base(p_com_, 35, "Page_QV_35") {
  Make<juce::Label>(&Com::Manager_details_label, "Manager_details_label", "Manager_details_label",
                    "degree of details for Print Event");
  auto* details = Make_slider(&Com::Manager_details, "Manager_details", 0, 1, 1, 0, juce::Slider::IncDecButtons);
  details->setTooltip("0: list of notes   1: chord in Markov format");
  // A GUI-side setting only: nothing is pushed to the audio side.
  details->onValueChange = [this, details] {
    const int value = int(details->getValue());
    if (value != p_com->manager->details) p_com->manager->details = value;
  };
  Make<juce::Label>(&Com::Manager_details_pad, "Manager_details_pad", "Manager_details_pad", "");
  Make<juce::Label>(&Com::Print_Event_pad, "Print_Event_pad", "Print_Event_pad", "");
  auto* print = Make<juce::TextButton>(&Com::Print_Event_button, "Print_Event_button", "Print Event");
  print->setTooltip("Print the note configurations in a terminal. Choose the degree of details. ");
  print->onClick = [this] { p_com->manager->Print_event(); };
  Trace_end();
}

void Page_QV_35::resized() {
  Com& c = *p_com;
  Place({
      {c.Manager_details_label, {12, 10, 264, 20}}, {c.Manager_details, {276, 10, 120, 20}},
      {c.Manager_details_pad, {396, 10, 12, 20}},   {c.Print_Event_pad, {432, 10, 0, 20}},
      {c.Print_Event_button, {432, 10, 120, 20}},
  });
}
