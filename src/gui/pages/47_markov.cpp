/*
 * Builds the composer's page once, in the constructor: every control is created, placed at fixed
 * pixel coordinates and, where it acts from here, given a handler. Handlers run later, on the
 * user's action, and read the hub's composer pointer at that moment. Most action buttons call one
 * composer method, while the sliders and toggles write one composer field each. Starting values
 * are constants, so nothing here copies the model into the controls.
 */
#include "gui/pages/47_markov.h"

#include "composer/markov.h"

Page_QV_47::Page_QV_47(Com* p_com_) : Page_base(p_com_, 47, "Page_QV_47") {
  // A local copy, so that the handlers capture the hub pointer by value and hold no reference to
  // the page.
  Com* c = p_com;
  // Each action reaches the composer the page was built for; the hub's pointer is null only in tests.
  auto on_markov = [c](void (Markov::*action)()) {
    // The inner lambda keeps its own copies of the hub pointer and the method pointer, because the
    // locals of on_markov are gone by the time of a click. The composer is looked up per click,
    // and a null one makes the click do nothing.
    return [c, action] {
      if (c->markov) (c->markov->*action)();
    };
  };
  At(Make_label("Markov_nom_fichier_markov_label", "Name of config file:"), 12, 10, 170, 20);
  At(Make<Path_field>(&Com::Markov_nom_fichier_markov, "Markov_nom_fichier_markov", "Markov_nom_fichier_markov",
                      "nom du fichier de config du markov"),
     182, 10, 130, 20);
  auto* select = At(Make<juce::TextButton>(&Com::Markov_select_file_button, "Markov_select_file_button", "Select file"),
                    312, 10, 100, 20);
  select->setTooltip("nom du fichier de config du markov");
  select->onClick = [c] { c->Process_message_Markov_nom_fichier_markov(); };

  auto* edit = Make_button(&Com::Markov_edit_file_button, "Markov_edit_file_button", "Edit File", 12, 40, 104);
  edit->setTooltip("Edit the file of instructions for the Markov graph");
  edit->onClick = on_markov(&Markov::Edit_file);
  auto* test = Make_button(&Com::Markov_test_note_button, "Markov_test_note_button", "Test note on", 140, 40, 128);
  test->setTooltip("Send midi message note on for testing");
  test->onClick = on_markov(&Markov::Test_note_on);

  At(Make_label("Markov_Dt1_label", "Advance of composer Dt1"), 12, 70, 184, 20);
  // Step 0.1 and starting value 2.0, in seconds.
  auto* dt1 = At(Make_slider(&Com::Markov_Dt1, "Markov_Dt1", 0.1, 2.0), 196, 70, 120, 20);
  dt1->setTooltip("Duration of advance of the composer over the musician (in sec.)");
  dt1->onValueChange = [c] {
    // Writes only if Slider_shows denies that the slider already stands for the stored value, so a
    // change it counts as shown leaves the composer's field as it is.
    if (c->markov && !Slider_shows(*c->Markov_Dt1, c->markov->Dt1)) c->markov->Dt1 = c->Markov_Dt1->getValue();
  };
  // Starts at 196 + 120 = 316, straight after the slider, and has no text.
  At(Make_label("Markov_Dt1_pad"), 316, 70, 12, 20);
  At(Make_label("Markov_date_decalage_label", "Initial time"), 352, 70, 96, 20);
  auto* delay = At(Make_slider(&Com::Markov_date_decalage, "Markov_date_decalage", 0.05, 0.1), 448, 70, 120, 20);
  delay->setTooltip(
      "At the begiing, time that the muscian is waiting before playing, in order to let the composer writing");
  delay->onValueChange = [c] {
    if (c->markov && !Slider_shows(*c->Markov_date_decalage, c->markov->date_decalage))
      c->markov->date_decalage = c->Markov_date_decalage->getValue();
  };
  At(Make_label("Markov_date_decalage_pad"), 568, 70, 12, 20);

  auto* tie = Make_toggle(&Com::Markov_opt_tie, "Markov_opt_tie", 12, 100, ":opt_tie", 76);
  // Without a notification the click handler does not run, so building the page leaves the
  // composer's own field untouched.
  tie->setToggleState(true, juce::dontSendNotification);
  tie->setTooltip("tie notes when possible");
  tie->onClick = [c] {
    if (c->markov) c->markov->opt_tie = c->Markov_opt_tie->getToggleState() ? 1 : 0;
  };
  auto* sus = Make_toggle(&Com::Markov_opt_sus, "Markov_opt_sus", 162, 100, ":opt_sus", 76);
  sus->setToggleState(false, juce::dontSendNotification);
  sus->setTooltip("1 notes are suspended (i.e. no note off), 0: not suspended (with note off as usual)");
  sus->onClick = [c] {
    if (c->markov) c->markov->opt_sus = c->Markov_opt_sus->getToggleState() ? 1 : 0;
  };

  auto* read = Make_button(&Com::Markov_read_file_button, "Markov_read_file_button", "Read file", 12, 130, 104);
  read->setTooltip("Read the file of instructions for the composer");
  read->onClick = on_markov(&Markov::Lecture_definition_markov);
  auto* grid = Make_button(&Com::Show_Markov_Draw_plugins_button, "Show_Markov_Draw_plugins_button", "Show plugins",
                           140, 130, 88);
  grid->setTooltip("Show existing plugins and association with graphs (automate musicans)");
  // Scanning needs nothing more: the grid's window lists the instances at each paint.
  Make_button(&Com::Markov_scan_button, "Markov_scan_button", "Scan plugins", 252, 130, 128)
      ->setTooltip("Scan existing plugins and show them on the window called Show_plugins");
  auto* start = Make_button(&Com::Markov_start_button, "Markov_start_button", "Start", 12, 160, 72);
  start->setTooltip("Start composer and musician. Warning: open the plugin's GUI before");
  start->onClick = on_markov(&Markov::Start);
  auto* notify = Make_button(&Com::Markov_notify_button, "Markov_notify_button", "Notify", 108, 160, 80);
  notify->setTooltip("Notify musician use if it is blocked");
  notify->onClick = on_markov(&Markov::Notify);
  Trace_end();
}
