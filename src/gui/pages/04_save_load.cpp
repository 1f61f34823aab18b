#include "gui/pages/04_save_load.h"

Page_QV_4::Page_QV_4(Com* p_com_) : Page_base(p_com_, 4, "Page_QV_4") {
  Make_button(&Com::Record_chord_button, "Record_chord_button", "record", 12, 10, 80);
  At(Make_label("Manager_chord_label", "chord:"), 116, 10, 48, 20);
  At(Make<juce::ComboBox>(&Com::Manager_chord, "Manager_chord"), 164, 10, 120, 20);
  At(Make_label("Manager_chord_pad"), 284, 10, 12, 20);
  At(Make_label("Manager_chord_name_label", "name:"), 320, 10, 40, 20);
  At(Make<juce::TextEditor>(&Com::Manager_chord_name, "Manager_chord_name", "p_com->Manager_chord_name"), 360, 10, 80,
     20);
  At(Make_label("Manager_chord_name_pad"), 440, 10, 12, 20);
  Make_toggle(&Com::Manager_opt_play_selected, "Manager_opt_play_selected", 476, 10, ":play selected", 124);
  Make_button(&Com::Play_chord_button, "Play_chord_button", "play", 674, 10, 64);

  Make_button(&Com::Remove_chord_button, "Remove_chord_button", "remove", 12, 40, 80);
  Make_button(&Com::Add_chord_button, "Add_chord_button", "add", 116, 40, 56);
  Make_button(&Com::Move_up_chord_button, "Move_up_chord_button", "move up", 196, 40, 88);
  Make_button(&Com::Move_down_chord_button, "Move_down_chord_button", "move down", 308, 40, 104);
  Make_button(&Com::Export_chords_button, "Export_chords_button", "export", 436, 40, 80);
  Make_button(&Com::Import_chords_button, "Import_chords_button", "import", 540, 40, 80);

  At(Make_label("Manager_vel_chord_label", "total volume:"), 12, 70, 104, 20);
  At(Make_slider(&Com::Manager_vel_chord, "Manager_vel_chord", 0, 127, 1, 0), 116, 70, 120, 20);
  At(Make_label("Manager_vel_chord_pad"), 236, 70, 12, 20);
  Trace_end();
}
