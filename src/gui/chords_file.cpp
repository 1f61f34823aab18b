// The chord list from the panel: its selection shown again, and the chord-list file: the dialog that the export, import and "Select file" buttons open,
// and the completion that stores the chosen path and then exports or imports by the direction the last
// export or import button set.
#include <fstream>
#include <iostream>

#include "gui/com.h"
#include "gui/widgets.h"
#include "processor/manager.h"
#include "tuning/alert.h"
#include "utils/safe_file.h"

namespace {
void Error(const std::string& message) { Show_alert("Error", message, {}, nullptr); }
}  // namespace

void Com::Process_message_Manager_chords_file(File_dialog kind) {
  Choose_file(kind, kind == File_dialog::save ? "Export the list of chords" : "Import a list of chords",
              [this](const std::string& path) { Chords_file_chosen(path); });
}

void Com::Select_chords_file() {
  if (!manager) return;
  if (manager->opt_export_chords == 1)
    Process_message_Manager_chords_file(File_dialog::save);
  else if (manager->opt_export_chords == 0)
    Process_message_Manager_chords_file(File_dialog::open);
}

void Com::Chords_file_chosen(const std::string& path) {
  if (!manager) return;
  manager->chords_file = path;
  if (Manager_chords_file) Manager_chords_file->Show_path(juce::String::fromUTF8(path.c_str()));
  if (manager->opt_export_chords == 1)
    Export_chords();
  else if (manager->opt_export_chords == 0)
    Import_chords();
}

void Com::Export_chords() {
  const std::string& path = manager->chords_file;
  std::cout << " chords_file=" << path << std::endl;
  std::string why;
  if (!Write_file_safely(path, [this](std::ostream& os) { manager->Export_chords(os); }, &why))
    Error("File can not be opened for save\n" + why);
}

void Com::Import_chords() {
  const std::string& path = manager->chords_file;
  std::ifstream file(path);
  if (!file) {
    Error("File can not be opened for load");
    return;
  }
  const std::string refusal = manager->Import_chords(file);
  if (!refusal.empty()) {
    Error("The list of chords in " + path + " is refused: " + refusal + ". The list in use is kept.");
    return;
  }
  Refresh_chord_selection();
}

void Com::Refresh_chord_selection() {
  if (!manager) return;
  Met_a_jour_Manager_chord();
  if (manager->Chord_selected()) manager->chord_name = manager->L_chords_name[std::size_t(manager->chord)];
  Met_a_jour_Manager_chord_name();
}
