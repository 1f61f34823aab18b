// The temperament-list file: the chooser the edit page and the developer page open, and what its answer
// does with the chosen file.
#include <filesystem>
#include <fstream>

#include "gui/com.h"
#include "state/list_check.h"
#include "tuning/alert.h"
#include "tuning/tuning.h"
#include "utils/file_chooser.h"
#include "utils/safe_file.h"

namespace {
// Far above a list of a thousand temperaments (about 1 MB): a larger file is no list.
constexpr std::uintmax_t max_list_file = 64u << 20;

void Error(const std::string& message) { Show_alert("Error", message, {}, nullptr); }

void Import(Tuning& t, const std::string& path) {
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) <= max_list_file)
    in.open(path, std::ios::binary);
  if (!in.is_open()) return Error("File can not be opened for load");
  std::string error;
  if (!t.Read_temperaments(in, Temperament_list_refusal, error))
    Error("The list of temperaments in " + path + " was not loaded: " + error);
}

void Export(Tuning& t, const std::string& path) {
  std::string error;
  if (!Write_file_safely(path, [&t](std::ostream& os) { t.Write_temperaments(os); }, &error))
    Error("File can not be opened for save\n" + error);
}

// The chooser's answer, on the message thread: acts on the tuning, and on whichever editor is open by then.
void Answer(Tuning& t, const std::string& path) {
  t.temperaments_file = path;
  if (t.p_com && t.p_com->Tuning_temperaments_file) t.p_com->Tuning_temperaments_file->setText(path, true);
  if (t.temperaments_file_mode == 0)
    Import(t, path);
  else if (t.temperaments_file_mode == 1)
    Export(t, path);
}
}  // namespace

void Com::Process_message_Tuning_temperaments_file(int mode) {
  if (!tuning) return;
  tuning->temperaments_file_mode = mode;
  Tuning* t = tuning;
  Choose_file(mode == 0 ? File_dialog::open : File_dialog::save, "Select a file or directory",
              [t, gate = t->gate](const std::string& path) { gate->Run([&] { Answer(*t, path); }); });
}
