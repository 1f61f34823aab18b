/*
 * Prints each request and answers it with a cancel before the call returns.
 */
#include "utils/file_chooser.h"

#include <iostream>

void Choose_file_on_console(File_dialog kind, const std::string& title, File_answer answer) {
  std::cout << title << (kind == File_dialog::save ? " (save)" : " (open)") << ": no dialog here, cancelled"
            << std::endl;
  // An empty std::function would throw when called.
  if (answer) answer("");
}

void (*Choose_file)(File_dialog, const std::string&, File_answer) = Choose_file_on_console;
