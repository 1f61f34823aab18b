#pragma once
// Replaces the file chooser while a test runs: records each request and leaves its answer to the test.
#include <string>
#include <vector>

#include "utils/file_chooser.h"

struct Recorded_choice {
  File_dialog kind;
  std::string title;
  File_answer answer;
};

class Chooser_recorder {
 public:
  Chooser_recorder() : previous(Choose_file) {
    asked().clear();
    Choose_file = [](File_dialog kind, const std::string& title, File_answer answer) {
      asked().push_back({kind, title, answer});
    };
  }
  ~Chooser_recorder() { Choose_file = previous; }
  Chooser_recorder(const Chooser_recorder&) = delete;
  Chooser_recorder& operator=(const Chooser_recorder&) = delete;

  static std::vector<Recorded_choice>& asked() {
    static std::vector<Recorded_choice> requests;
    return requests;
  }
  // Answers the last request with a path ("" = cancel).
  static void Answer(const std::string& path) {
    File_answer a = asked().back().answer;
    if (a) a(path);
  }

 private:
  decltype(Choose_file) previous;
};
