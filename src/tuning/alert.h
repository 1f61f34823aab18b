#pragma once
// The one way the system tells the user something: an asynchronous message box. The plug-in installs its
// own when its first editor opens; until then, and in the platform-free libraries, the message goes to the
// standard output. Tests replace the pointer to record what would have been shown.
#include <functional>
#include <string>
#include <vector>

// Receives the index of the pressed button, in the order the buttons were given (0 = the first).
using Alert_answer = std::function<void(int)>;

// No button named: one "OK" button and no answer. Returns at once; the answer, when set, comes later on
// the message thread.
void Show_alert_on_console(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons, Alert_answer answer);
extern void (*Show_alert)(const std::string& title, const std::string& message,
                          const std::vector<std::string>& buttons, Alert_answer answer);
