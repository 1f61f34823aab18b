#include "gui/pages/04_save_load.h"

#include "processor/manager.h"

Page_QV_4::Page_QV_4(Com* p_com_) : Page_base(p_com_, 4, "Page_QV_4") {
  Com& c = *p_com;
  Manager* m = c.manager;
  // The list operations work on the manager's lists; the selection is shown again after each change.
  auto button = [&](juce::Button* Com::*member, const char* id, const char* text, const char* tip,
                    std::function<void()> click) {
    auto* b = Make<juce::TextButton>(member, id, text);
    b->setTooltip(tip);
    b->onClick = [this, click] {
      if (p_com->manager) click();
    };
  };
  Make_caption();
  button(&Com::Record_chord_button, "Record_chord_button", "record",
         "Record: replace the selected chord by the present chord on lirvane", [m] { m->Record_chord(); });
  Make_caption("chord:");
  auto* chord = Make<juce::ComboBox>(&Com::Manager_chord, "Manager_chord");
  chord->setTooltip("Choose the chord");
  chord->onChange = [this] { Chord_chosen(); };
  Make_caption();
  Make_caption("name:");
  auto* name = Make<juce::TextEditor>(&Com::Manager_chord_name, "Manager_chord_name", "p_com->Manager_chord_name");
  name->setTooltip("Edit the name of the selected chord");
  name->onTextChange = [this] { Name_typed(); };
  Make_caption();
  Make_caption();
  auto* play_selected = Make<juce::ToggleButton>(&Com::Manager_opt_play_selected, "Manager_opt_play_selected");
  play_selected->setToggleState(true, juce::dontSendNotification);
  play_selected->setTooltip("1: plays immediatly the selected chord");
  play_selected->onClick = [this, play_selected] {
    if (p_com->manager) p_com->manager->opt_play_selected = play_selected->getToggleState() ? 1 : 0;
  };
  Make_caption(":play selected");
  Make_caption();
  button(&Com::Play_chord_button, "Play_chord_button", "play", "Load and play the selected chord",
         [m] { m->play_chord(); });
  Make_caption();
  button(&Com::Remove_chord_button, "Remove_chord_button", "remove", "Remoce the selected chord from the list", [this, m] {
    if (m->Remove_chord()) p_com->Refresh_chord_selection();
  });
  Make_caption();
  button(&Com::Add_chord_button, "Add_chord_button", "add", "Add a new empty chord at the end of the list", [this, m] {
    m->Add_chord();
    p_com->Refresh_chord_selection();
  });
  Make_caption();
  button(&Com::Move_up_chord_button, "Move_up_chord_button", "move up", "Move the chord up in the list", [this, m] {
    if (m->Move_chord_up()) p_com->Refresh_chord_selection();
  });
  Make_caption();
  button(&Com::Move_down_chord_button, "Move_down_chord_button", "move down", "Move the chord down in the list",
         [this, m] {
           if (m->Move_chord_down()) p_com->Refresh_chord_selection();
         });
  Make_caption();
  button(&Com::Export_chords_button, "Export_chords_button", "export", "export the list of chords to a file", [this, m] {
    m->opt_export_chords = 1;
    p_com->Process_message_Manager_chords_file(File_dialog::save);
  });
  Make_caption();
  button(&Com::Import_chords_button, "Import_chords_button", "import", "Import the list of chords from a file",
         [this, m] {
           m->opt_export_chords = 0;
           p_com->Process_message_Manager_chords_file(File_dialog::open);
         });
  Make_caption("total volume:");
  auto* volume = Make_slider(&Com::Manager_vel_chord, "Manager_vel_chord", 0, 127, 1, 0);
  volume->setTooltip(
      "Minimal volume over the notes in the chord. If you change, it will change each individual volume for each "
      "note.");
  volume->onValueChange = [this] { Volume_moved(); };
  Make_caption();
  Trace_end();
}

void Page_QV_4::resized() {
  Lay_out_in_order({{12, 10, 0, 20},   {12, 10, 80, 20},   {116, 10, 48, 20}, {164, 10, 120, 20}, {284, 10, 12, 20},
           {320, 10, 40, 20}, {360, 10, 80, 20},  {440, 10, 12, 20}, {476, 10, 0, 20},   {476, 10, 30, 20},
           {506, 10, 124, 20}, {674, 10, 0, 20},  {674, 10, 64, 20}, {12, 40, 0, 20},    {12, 40, 80, 20},
           {116, 40, 0, 20},  {116, 40, 56, 20},  {196, 40, 0, 20},  {196, 40, 88, 20},  {308, 40, 0, 20},
           {308, 40, 104, 20}, {436, 40, 0, 20},  {436, 40, 80, 20}, {540, 40, 0, 20},   {540, 40, 80, 20},
           {12, 70, 104, 20}, {116, 70, 120, 20}, {236, 70, 12, 20}});
}

// A refresh that selects the chord already selected does nothing, so it never plays the chord again.
void Page_QV_4::Chord_chosen() {
  Manager* m = p_com->manager;
  int choice;
  if (!m || !p_com->Manager_chord || !Combo_choice(*p_com->Manager_chord, choice) || choice == m->chord) return;
  m->chord = choice;
  if (!m->Chord_selected()) return;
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
  m->chord_name = text;
  if (m->chord_name.empty() || !m->Chord_selected()) return;
  m->L_chords_name[std::size_t(m->chord)] = m->chord_name;
  p_com->Met_a_jour_Manager_chord();
}

void Page_QV_4::Volume_moved() {
  Manager* m = p_com->manager;
  if (!m || !p_com->Manager_vel_chord || p_com->Manager_vel_chord->getValue() == m->vel_chord) return;
  m->Set_total_volume(int(p_com->Manager_vel_chord->getValue()));
}
