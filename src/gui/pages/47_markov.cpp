#include "gui/pages/47_markov.h"

#include "composer/markov.h"
#include "utils/file_chooser.h"

namespace {
// A button of the page with its empty spacer at the same place, as the page's rows are laid out.
template <class M>
juce::TextButton* Button(Page_base& page, M* Com::*member, const char* id, const char* text, const char* tip, int x,
                         int y, int w) {
  page.At(page.Make_label((std::string(id) + "_pad").c_str()), x, y, 0, 20);
  auto* b = page.At(page.Make<juce::TextButton>(member, id, text), x, y, w, 20);
  b->setTooltip(tip);
  return b;
}
juce::ToggleButton* Toggle(Page_base& page, juce::Button* Com::*member, const char* id, bool on, const char* tip,
                           int x, int y) {
  page.At(page.Make_label((std::string(id) + "_pad").c_str()), x, y, 0, 20);
  auto* t = page.At(page.Make<juce::ToggleButton>(member, id), x, y, 30, 20);
  t->setToggleState(on, juce::dontSendNotification);
  t->setTooltip(tip);
  return t;
}
}  // namespace

Page_QV_47::Page_QV_47(Com* p_com_) : Page_base(p_com_, 47, "Page_QV_47") {
  Com* c = p_com;
  At(Make_label("Markov_nom_fichier_markov_label", "Name of config file:"), 12, 10, 170, 20);
  auto* file = At(Make<juce::TextEditor>(&Com::Markov_nom_fichier_markov, "Markov_nom_fichier_markov",
                                         "Markov_nom_fichier_markov"),
                  182, 10, 130, 20);
  file->setTooltip("nom du fichier de config du markov");
  auto* select = At(Make<juce::TextButton>(&Com::Markov_select_file_button, "Markov_select_file_button", "Select file"),
                    312, 10, 100, 20);
  select->setTooltip("nom du fichier de config du markov");
  select->onClick = [c] { c->Process_message_Markov_nom_fichier_markov(); };

  Button(*this, &Com::Markov_edit_file_button, "Markov_edit_file_button", "Edit File",
         "Edit the file of instructions for the Markov graph", 12, 40, 104)
      ->onClick = [c] {
    if (c->markov) c->markov->Edit_file();
  };
  Button(*this, &Com::Markov_test_note_button, "Markov_test_note_button", "Test note on",
         "Send midi message note on for testing", 140, 40, 128)
      ->onClick = [c] {
    if (c->markov) c->markov->Test_note_on();
  };

  At(Make_label("Markov_Dt1_label", "Advance of composer Dt1"), 12, 70, 184, 20);
  auto* dt1 = At(Make_slider(&Com::Markov_Dt1, "Markov_Dt1", 0, 10, 0.1, 2.0), 196, 70, 120, 20);
  dt1->setTooltip("Duration of advance of the composer over the musician (in sec.)");
  dt1->onValueChange = [c] {
    if (c->markov && !Slider_shows(*c->Markov_Dt1, c->markov->Dt1)) c->markov->Dt1 = c->Markov_Dt1->getValue();
  };
  At(Make_label("Markov_Dt1_pad"), 316, 70, 12, 20);
  At(Make_label("Markov_date_decalage_label", "Initial time"), 352, 70, 96, 20);
  auto* delay = At(Make_slider(&Com::Markov_date_decalage, "Markov_date_decalage", 0, 3, 0.05, 0.1), 448, 70, 120, 20);
  delay->setTooltip(
      "At the begiing, time that the muscian is waiting before playing, in order to let the composer writing");
  delay->onValueChange = [c] {
    if (c->markov && !Slider_shows(*c->Markov_date_decalage, c->markov->date_decalage))
      c->markov->date_decalage = c->Markov_date_decalage->getValue();
  };
  At(Make_label("Markov_date_decalage_pad"), 568, 70, 12, 20);

  Toggle(*this, &Com::Markov_opt_tie, "Markov_opt_tie", true, "tie notes when possible", 12, 100)->onClick = [c] {
    if (c->markov) c->markov->opt_tie = c->Markov_opt_tie->getToggleState() ? 1 : 0;
  };
  At(Make_label("Markov_opt_tie_label", ":opt_tie"), 42, 100, 76, 20);
  Toggle(*this, &Com::Markov_opt_sus, "Markov_opt_sus", false,
         "1 notes are suspended (i.e. no note off), 0: not suspended (with note off as usual)", 162, 100)
      ->onClick = [c] {
    if (c->markov) c->markov->opt_sus = c->Markov_opt_sus->getToggleState() ? 1 : 0;
  };
  At(Make_label("Markov_opt_sus_label", ":opt_sus"), 192, 100, 76, 20);

  Button(*this, &Com::Markov_read_file_button, "Markov_read_file_button", "Read file",
         "Read the file of instructions for the composer", 12, 130, 104)
      ->onClick = [c] {
    if (c->markov) c->markov->Lecture_definition_markov();
  };
  Button(*this, &Com::Show_Markov_Draw_plugins_button, "Show_Markov_Draw_plugins_button", "Show plugins",
         "Show existing plugins and association with graphs (automate musicans)", 140, 130, 88)
      ;  // MERGE: ->onClick = [c] { c->Show_Hide_Window_Markov_Draw_plugins(); };
  // Scanning does nothing more: the grid's window lists the instances at each paint.
  Button(*this, &Com::Markov_scan_button, "Markov_scan_button", "Scan plugins",
         "Scan existing plugins and show them on the window called Show_plugins", 252, 130, 128);
  Button(*this, &Com::Markov_start_button, "Markov_start_button", "Start",
         "Start composer and musician. Warning: open the plugin's GUI before", 12, 160, 72)
      ->onClick = [c] {
    if (c->markov) c->markov->Start();
  };
  Button(*this, &Com::Markov_notify_button, "Markov_notify_button", "Notify", "Notify musician use if it is blocked",
         108, 160, 80)
      ->onClick = [c] {
    if (c->markov) c->markov->Notify();
  };
  Trace_end();
}
