/*
 * Wires the chord list controls to the manager's lists. Most buttons call the manager straight
 * away, and those that resize or reorder the list then have the hub p_com show the selection
 * again. The combo, the name field and the volume slider go through three handlers, which compare
 * the control with the model first. A refresh that writes the model back into a control therefore
 * ends at that comparison, so the model has to be updated before its control is redrawn.
 */
#include "gui/pages/04_save_load.h"

#include "processor/manager.h"

Page_QV_4::Page_QV_4(Com* p_com_) : Page_base(p_com_, 4, "Page_QV_4") {
  Com& c = *p_com;
  // The click lambdas copy this pointer, while the wrapper below tests p_com->manager at click
  // time. The hub's manager must therefore be set before the page is built and stay the same
  // object while the page lives.
  Manager* m = c.manager;
  // The list operations work on the manager's lists; the selection is shown again after each change.
  auto button = [&](juce::Button* Com::*member, const char* id, const char* text, int x, int y, int width,
                    const char* tip, std::function<void()> click) {
    auto* b = Make_button(member, id, text, x, y, width);
    b->setTooltip(tip);
    // click is captured by copy because the helper's parameter is gone by the time the user
    // presses the button.
    b->onClick = [this, click] {
      if (p_com->manager) click();
    };
  };
  button(&Com::Record_chord_button, "Record_chord_button", "record", 12, 10, 80,
         "Record: replace the selected chord by the present chord on lirvane", [m] { m->Record_chord(); });
  At(Make_label("Manager_chord_label", "chord:"), 116, 10, 48, row_height);
  auto* chord = At(Make<juce::ComboBox>(&Com::Manager_chord, "Manager_chord"), 164, 10, 120, row_height);
  chord->setTooltip("Choose the chord");
  chord->onChange = [this] { Chord_chosen(); };
  At(Make_label("Manager_chord_pad"), 284, 10, 12, row_height);
  At(Make_label("Manager_chord_name_label", "name:"), 320, 10, 40, row_height);
  auto* name = At(Make<juce::TextEditor>(&Com::Manager_chord_name, "Manager_chord_name", "p_com->Manager_chord_name"),
                  360, 10, 80, row_height);
  name->setTooltip("Edit the name of the selected chord");
  name->onTextChange = [this] { Name_typed(); };
  At(Make_label("Manager_chord_name_pad"), 440, 10, 12, row_height);
  auto* play_selected =
      Make_toggle(&Com::Manager_opt_play_selected, "Manager_opt_play_selected", 476, 10, ":play selected", 124);
  play_selected->setToggleState(true, juce::dontSendNotification);
  play_selected->setTooltip("1: plays immediatly the selected chord");
  play_selected->onClick = [this, play_selected] {
    if (p_com->manager) p_com->manager->opt_play_selected = play_selected->getToggleState() ? 1 : 0;
  };
  button(&Com::Play_chord_button, "Play_chord_button", "play", 674, 10, 64, "Load and play the selected chord",
         [m] { m->play_chord(); });
  button(&Com::Remove_chord_button, "Remove_chord_button", "remove", 12, 40, 80,
         "Remoce the selected chord from the list", [this, m] {
           // The selection is refreshed only when Remove_chord reports success. The two move
           // buttons do the same, while add refreshes unconditionally.
           if (m->Remove_chord()) p_com->Refresh_chord_selection();
         });
  button(&Com::Add_chord_button, "Add_chord_button", "add", 116, 40, 56, "Add a new empty chord at the end of the list",
         [this, m] {
           m->Add_chord();
           p_com->Refresh_chord_selection();
         });
  button(&Com::Move_up_chord_button, "Move_up_chord_button", "move up", 196, 40, 88, "Move the chord up in the list",
         [this, m] {
           if (m->Move_chord_up()) p_com->Refresh_chord_selection();
         });
  button(&Com::Move_down_chord_button, "Move_down_chord_button", "move down", 308, 40, 104,
         "Move the chord down in the list", [this, m] {
           if (m->Move_chord_down()) p_com->Refresh_chord_selection();
         });
  button(&Com::Export_chords_button, "Export_chords_button", "export", 436, 40, 80,
         "export the list of chords to a file", [this, m] {
           // Export and import share one hub call, so the direction is set in this flag
           // beforehand: 1 with the save dialog, 0 with the open dialog.
           m->opt_export_chords = 1;
           p_com->Process_message_Manager_chords_file(File_dialog::save);
         });
  button(&Com::Import_chords_button, "Import_chords_button", "import", 540, 40, 80,
         "Import the list of chords from a file", [this, m] {
           m->opt_export_chords = 0;
           p_com->Process_message_Manager_chords_file(File_dialog::open);
         });
  At(Make_label("Manager_vel_chord_label", "total volume:"), 12, 70, 104, row_height);
  auto* volume = At(Make_slider(&Com::Manager_vel_chord, "Manager_vel_chord", 1, 0), 116, 70, 120, row_height);
  volume->setTooltip(
      "Minimal volume over the notes in the chord. If you change, it will change each individual volume for each "
      "note.");
  volume->onValueChange = [this] { Volume_moved(); };
  At(Make_label("Manager_vel_chord_pad"), 236, 70, 12, row_height);
  Trace_end();
}

// A refresh that selects the chord already selected does nothing, so it never plays the chord again.
void Page_QV_4::Chord_chosen() {
  Manager* m = p_com->manager;
  int choice;
  // The tests run left to right: choice holds nothing until Combo_choice succeeds, so it must not
  // be compared earlier.
  if (!m || !p_com->Manager_chord || !Combo_choice(*p_com->Manager_chord, choice) || choice == m->chord) return;
  m->chord = choice;
  // Asked after the new index is stored and before that index is used on L_chords_name.
  if (!m->Chord_selected()) return;
  // The model takes the name before the field is redrawn, so Name_typed finds equal text and does
  // not treat the redraw as typing.
  m->chord_name = m->L_chords_name[std::size_t(choice)];
  p_com->Met_a_jour_Manager_chord_name();
  if (m->opt_play_selected == 1) m->play_chord();
}

// Every keystroke renames the selected entry; an emptied field keeps the entry's last name. A refresh that
// shows the model's own name renames nothing (a loaded state may hold a name field that differs from the
// selected entry's name).
void Page_QV_4::Name_typed() {
  Manager* m = p_com->manager;
  if (!m || !p_com->Manager_chord_name) return;
  const std::string text = p_com->Manager_chord_name->getText().toStdString();
  if (text == m->chord_name) return;
  // Stored even when empty, so that the next comparison is made against what the field shows.
  // Clearing "Am" leaves chord_name empty and the list entry "Am"; typing "D" then sets both to
  // "D".
  m->chord_name = text;
  if (m->chord_name.empty() || !m->Chord_selected()) return;
  m->L_chords_name[std::size_t(m->chord)] = m->chord_name;
  p_com->Met_a_jour_Manager_chord();
}

void Page_QV_4::Volume_moved() {
  Manager* m = p_com->manager;
  if (!m || !p_com->Manager_vel_chord || p_com->Manager_vel_chord->getValue() == m->vel_chord) return;
  // vel_chord is not written here: Set_total_volume gets the wanted total, cut to an int, and the
  // model's value is its business.
  m->Set_total_volume(int(p_com->Manager_vel_chord->getValue()));
}
