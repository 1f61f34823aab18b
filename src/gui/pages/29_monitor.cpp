#include "gui/pages/29_monitor.h"

#include <iostream>

#include "processor/manager.h"
#include "tuning/midiseq.h"

Page_QV_29::Page_QV_29(Com* p_com_) : Page_base(p_com_, 29, "Page_QV_29") {
  Com& c = *p_com;
  auto label = [&](juce::Label* Com::*member, const char* id, const char* text) { Make<juce::Label>(member, id, id, text); };
  // A meter on its hub value, with its caption before and its spacer after.
  auto meter = [&](juce::ProgressBar* Com::*member, double Com::*value, juce::Label* Com::*caption, juce::Label* Com::*pad,
                   const char* id, const char* text, const char* tooltip) {
    label(caption, (std::string(id) + "_label").c_str(), text);
    c.*value = 0.0;
    Make<juce::ProgressBar>(member, id, c.*value)->setTooltip(tooltip);
    label(pad, (std::string(id) + "_pad").c_str(), "");
  };
  // A toggle without text, on at creation without notification, its caption to its right.
  auto toggle = [&](juce::Button* Com::*member, juce::Label* Com::*pad, juce::Label* Com::*caption, const char* id,
                    const char* text, const char* tooltip, int Manager::*field) {
    label(pad, (std::string(id) + "_pad").c_str(), "");
    auto* b = Make<juce::ToggleButton>(member, id);
    b->setToggleState(true, juce::dontSendNotification);
    b->setTooltip(tooltip);
    b->onClick = [this, b, field] { p_com->manager->*field = b->getToggleState() ? 1 : 0; };
    label(caption, (std::string(id) + "_label").c_str(), text);
  };

  meter(&Com::Tuning_latency, &Com::Tuning_latency_value, &Com::Tuning_latency_label, &Com::Tuning_latency_pad,
        "Tuning_latency", "latency max:",
        "Maximum latency of the last events, percentage of available time for the processor");
  meter(&Com::Tuning_latency_mean, &Com::Tuning_latency_mean_value, &Com::Tuning_latency_mean_label,
        &Com::Tuning_latency_mean_pad, "Tuning_latency_mean", "latency mean:",
        "Mean latency of the last events, averaged over the last 1000 blocks");
  meter(&Com::Lirvane_dis_Ln_min, &Com::Lirvane_dis_Ln_min_value, &Com::Lirvane_dis_Ln_min_label,
        &Com::Lirvane_dis_Ln_min_pad, "Lirvane_dis_Ln_min", "dis_Ln_min:",
        "This the distance of the note Ln_min  from the origin of the lirvane = n_min log(P). Should not be too "
        "large, range 0->30");
  meter(&Com::Lirvane_N_lead, &Com::Lirvane_N_lead_value, &Com::Lirvane_N_lead_label, &Com::Lirvane_N_lead_pad,
        "Lirvane_N_lead", "N_lead:", "Number of lead notes, range 0->30");
  meter(&Com::Lirvane_dis_tot, &Com::Lirvane_dis_tot_value, &Com::Lirvane_dis_tot_label, &Com::Lirvane_dis_tot_pad,
        "Lirvane_dis_tot", "dis_tot:", "Total dissonance, range 0->30");

  label(&Com::test_convert_pad, "test_convert_pad", "");
  auto* test = Make<juce::TextButton>(&Com::test_convert, "test_convert", "test_convert");
  test->setTooltip("in lirvane, for debug  convert_Ln_to_MIDIseq() and conversely");
  test->onClick = [] { Test_convert_MIDIseq(std::cout); };

  toggle(&Com::Manager_warning_1, &Com::Manager_warning_1_pad, &Com::Manager_warning_1_label, "Manager_warning_1",
         ":warning_1", "A warning at start", &Manager::warning_1);

  label(&Com::Manager_c_stab_shift_pad, "Manager_c_stab_shift_pad", "");
  auto* stab = Make<juce::TextEditor>(&Com::Manager_c_stab_shift, "Manager_c_stab_shift", "p_com->Manager_c_stab_shift");
  stab->setTooltip("0 (no stab) <= coef <=1 (immediate stab)");
  stab->setText("0.8", true);
  // Every text the field takes, typed or set with a change message, becomes the coefficient.
  stab->onTextChange = [this, stab] { p_com->manager->c_stab_shift = stab->getText().getDoubleValue(); };
  label(&Com::Manager_c_stab_shift_label, "Manager_c_stab_shift_label", ":Coef adjust pitch");

  toggle(&Com::Manager_opt_ajust_pitch, &Com::Manager_opt_ajust_pitch_pad, &Com::Manager_opt_ajust_pitch_label,
         "Manager_opt_ajust_pitch", ":automatic adjust pitch",
         "Automatic derive towards standard pitch: Aa=440Hz, during silences, after 3 sec.", &Manager::opt_ajust_pitch);
  Trace_end();
}

void Page_QV_29::resized() {
  Com& c = *p_com;
  Place({
      {c.Tuning_latency_label, {12, 10, 96, 20}},          {c.Tuning_latency, {108, 10, 120, 20}},
      {c.Tuning_latency_pad, {228, 10, 12, 20}},           {c.Tuning_latency_mean_label, {264, 10, 104, 20}},
      {c.Tuning_latency_mean, {368, 10, 120, 20}},         {c.Tuning_latency_mean_pad, {488, 10, 12, 20}},
      {c.Lirvane_dis_Ln_min_label, {12, 40, 88, 20}},      {c.Lirvane_dis_Ln_min, {100, 40, 120, 20}},
      {c.Lirvane_dis_Ln_min_pad, {220, 40, 12, 20}},       {c.Lirvane_N_lead_label, {12, 70, 56, 20}},
      {c.Lirvane_N_lead, {68, 70, 120, 20}},               {c.Lirvane_N_lead_pad, {188, 70, 12, 20}},
      {c.Lirvane_dis_tot_label, {12, 100, 64, 20}},        {c.Lirvane_dis_tot, {76, 100, 120, 20}},
      {c.Lirvane_dis_tot_pad, {196, 100, 12, 20}},         {c.test_convert_pad, {12, 130, 0, 20}},
      {c.test_convert, {12, 130, 128, 20}},                {c.Manager_warning_1_pad, {164, 130, 0, 20}},
      {c.Manager_warning_1, {164, 130, 30, 20}},           {c.Manager_warning_1_label, {194, 130, 92, 20}},
      {c.Manager_c_stab_shift_pad, {330, 130, 0, 20}},     {c.Manager_c_stab_shift, {330, 130, 50, 20}},
      {c.Manager_c_stab_shift_label, {380, 130, 156, 20}}, {c.Manager_opt_ajust_pitch_pad, {560, 130, 0, 20}},
      {c.Manager_opt_ajust_pitch, {560, 130, 30, 20}},     {c.Manager_opt_ajust_pitch_label, {590, 130, 196, 20}},
  });
}
