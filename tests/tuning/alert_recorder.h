/*
 * Construction saves Show_alert, empties the shared list and installs a recording function;
 * destruction puts the saved function back, so nested recorders must end in reverse order of their
 * construction.
 */
#pragma once
// Replaces the alert function while a test runs and records what would have been shown.
#include <string>
#include <vector>

#include "tuning/alert.h"

struct Recorded_alert {
  std::string title, message;
  std::vector<std::string> buttons;
  Alert_answer answer;
};

class Alert_recorder {
 public:
  Alert_recorder() : previous(Show_alert) {
    shown().clear();
    Show_alert = [](const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                    Alert_answer answer) { shown().push_back({title, message, buttons, answer}); };
  }
  ~Alert_recorder() { Show_alert = previous; }
  Alert_recorder(const Alert_recorder&) = delete;
  Alert_recorder& operator=(const Alert_recorder&) = delete;

  // Static, so that the installed lambda needs no capture; the records stay readable until the
  // next recorder clears them.
  static std::vector<Recorded_alert>& shown() {
    static std::vector<Recorded_alert> alerts;
    return alerts;
  }

 private:
  decltype(Show_alert) previous;
};
