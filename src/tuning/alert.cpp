/*
 * Prints alerts to standard output, ignoring the buttons and the answer, and serves as Show_alert
 * until that pointer is replaced.
 */
#include "tuning/alert.h"

#include <iostream>

void Show_alert_on_console(const std::string& title, const std::string& message, const std::vector<std::string>&,
                           Alert_answer) {
  std::cout << (title.empty() ? "" : title + ": ") << message << std::endl;
}

void (*Show_alert)(const std::string&, const std::string&, const std::vector<std::string>&,
                   Alert_answer) = Show_alert_on_console;
