#pragma once
// The one way the system asks the user for a file: a replaceable function, like Show_alert. The plug-in
// installs the framework's dialog when its first editor opens; until then, and in tests, nothing opens: the
// console stand-in answers a cancel. Tests replace the pointer to record what was asked and answer it.
#include <functional>
#include <string>

enum class File_dialog {
  open,  // an existing file to read
  save,  // a file to write; the dialog warns before an existing file is overwritten
};

// Receives the chosen full path, or an empty text when the dialog was cancelled. Runs later, on the message
// thread, unless the chooser answers at once.
using File_answer = std::function<void(const std::string& path)>;

void Choose_file_on_console(File_dialog kind, const std::string& title, File_answer answer);
extern void (*Choose_file)(File_dialog kind, const std::string& title, File_answer answer);
