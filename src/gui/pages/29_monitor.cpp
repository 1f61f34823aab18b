/*
 * Shows running measures of the tuning as progress bars and offers a few switches, a coefficient
 * and a conversion test. The bars are fed through doubles in the hub, so whoever updates a measure
 * writes the number and never touches the bar. In the other direction, the switches and the
 * coefficient write straight into the Manager, which is looked up at each event and so must exist
 * whenever the user acts.
 */
#include "gui/pages/29_monitor.h"

#include <iostream>

#include "processor/manager.h"
#include "tuning/midiseq.h"

Page_QV_29::Page_QV_29(Com* p_com_) : Page_base(p_com_, 29, "Page_QV_29") {
  Com& c = *p_com;
  // Taking the id as a std::string keeps the joined names, such as id + "_label", alive while
  // Make_label reads them as a C string.
  auto label = [&](juce::Label* Com::*member, const std::string& id, const char* text, int x, int y, int width) {
    At(Make_label(member, id.c_str(), text), x, y, width, row_height);
  };
  // A meter 120 wide on its hub value, with its caption (`width` wide, from x) before and its spacer after.
  auto meter = [&](juce::ProgressBar* Com::*member, double Com::*value, juce::Label* Com::*caption,
                   juce::Label* Com::*pad, const char* id, const char* text, const char* tooltip, int x, int y,
                   int width) {
    label(caption, std::string(id) + "_label", text, x, y, width);
    // JUCE's ProgressBar keeps a reference to this double and polls it, so the hub's value must
    // outlive the bar. It is set to 0 first to give the bar a defined start; JUCE draws 0 to 1 as
    // the filled share.
    c.*value = 0.0;
    At(Make<juce::ProgressBar>(member, id, c.*value), x + width, y, 120, row_height)->setTooltip(tooltip);
    label(pad, std::string(id) + "_pad", "", x + width + 120, y, 12);
  };
  // A toggle without text at x, on at creation without notification, its caption (`width` wide) to its right.
  auto toggle = [&](juce::Button* Com::*member, juce::Label* Com::*pad, juce::Label* Com::*caption, const char* id,
                    const char* text, const char* tooltip, int Manager::*field, int x, int y, int width) {
    label(pad, std::string(id) + "_pad", "", x, y, 0);
    auto* b = At(Make<juce::ToggleButton>(member, id), x, y, 30, row_height);
    // The tick is set before a handler exists and without notification, so the Manager's field is
    // left as it was until the first click.
    b->setToggleState(true, juce::dontSendNotification);
    b->setTooltip(tooltip);
    // The member pointer is copied into the handler because the toggle lambda's parameters are
    // gone when a click comes.
    b->onClick = [this, b, field] { p_com->manager->*field = b->getToggleState() ? 1 : 0; };
    label(caption, std::string(id) + "_label", text, x + 30, y, width);
  };

  meter(&Com::Tuning_latency, &Com::Tuning_latency_value, &Com::Tuning_latency_label, &Com::Tuning_latency_pad,
        "Tuning_latency",
        "latency max:", "Maximum latency of the last events, percentage of available time for the processor", 12, 10,
        96);
  // The first meter fills 12 + 96 + 120 + 12 = 240, so this one starts at 264 after a gap of 24.
  meter(&Com::Tuning_latency_mean, &Com::Tuning_latency_mean_value, &Com::Tuning_latency_mean_label,
        &Com::Tuning_latency_mean_pad, "Tuning_latency_mean",
        "latency mean:", "Mean latency of the last events, averaged over the last 1000 blocks", 264, 10, 104);
  meter(&Com::Lirvane_dis_Ln_min, &Com::Lirvane_dis_Ln_min_value, &Com::Lirvane_dis_Ln_min_label,
        &Com::Lirvane_dis_Ln_min_pad, "Lirvane_dis_Ln_min", "dis_Ln_min:",
        "This the distance of the note Ln_min  from the origin of the lirvane = n_min log(P). Should not be too "
        "large, range 0->30",
        12, 40, 88);
  meter(&Com::Lirvane_N_lead, &Com::Lirvane_N_lead_value, &Com::Lirvane_N_lead_label, &Com::Lirvane_N_lead_pad,
        "Lirvane_N_lead", "N_lead:", "Number of lead notes, range 0->30", 12, 70, 56);
  meter(&Com::Lirvane_dis_tot, &Com::Lirvane_dis_tot_value, &Com::Lirvane_dis_tot_label, &Com::Lirvane_dis_tot_pad,
        "Lirvane_dis_tot", "dis_tot:", "Total dissonance, range 0->30", 12, 100, 64);

  label(&Com::test_convert_pad, "test_convert_pad", "", 12, 130, 0);
  auto* test = At(Make<juce::TextButton>(&Com::test_convert, "test_convert", "test_convert"), 12, 130, 128, row_height);
  test->setTooltip("in lirvane, for debug  convert_Ln_to_MIDIseq() and conversely");
  // The results go to standard output and not to the page. The test runs inside the click handler,
  // so the interface waits until it returns.
  test->onClick = [] { Test_convert_MIDIseq(std::cout); };

  // Here the spacer comes before the caption, whereas meter takes the caption first. Both are
  // label members of the same type, so the compiler accepts them swapped.
  toggle(&Com::Manager_warning_1, &Com::Manager_warning_1_pad, &Com::Manager_warning_1_label, "Manager_warning_1",
         ":warning_1", "A warning at start", &Manager::warning_1, 164, 130, 92);

  label(&Com::Manager_c_stab_shift_pad, "Manager_c_stab_shift_pad", "", 330, 130, 0);
  auto* stab =
      At(Make<juce::TextEditor>(&Com::Manager_c_stab_shift, "Manager_c_stab_shift", "p_com->Manager_c_stab_shift"), 330,
         130, 50, row_height);
  stab->setTooltip("0 (no stab) <= coef <=1 (immediate stab)");
  stab->setText("0.8", true);
  stab->setScrollToShowCursor(false);  // a shown value reads from its start in the narrow field
  // Every text the field takes, typed or set with a change message, becomes the coefficient.
  stab->onTextChange = [this, stab] { p_com->manager->c_stab_shift = stab->getText().getDoubleValue(); };
  label(&Com::Manager_c_stab_shift_label, "Manager_c_stab_shift_label", ":Coef adjust pitch", 380, 130, 156);

  toggle(&Com::Manager_opt_ajust_pitch, &Com::Manager_opt_ajust_pitch_pad, &Com::Manager_opt_ajust_pitch_label,
         "Manager_opt_ajust_pitch", ":automatic adjust pitch",
         "Automatic derive towards standard pitch: Aa=440Hz, during silences, after 3 sec.", &Manager::opt_ajust_pitch,
         560, 130, 196);
  Trace_end();
}
