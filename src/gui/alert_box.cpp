// The X window system is asked whether a window manager runs.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "gui/alert_box.h"

#include <juce_gui_basics/juce_gui_basics.h>

int Alert_button_index(int juce_result) {
  switch (juce_result) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 0:
      return 2;
    default:
      return -1;
  }
}

juce::MessageBoxIconType Alert_icon(std::size_t buttons) {
  return buttons == 3 ? juce::MessageBoxIconType::InfoIcon : juce::MessageBoxIconType::WarningIcon;
}

// A message box needs a screen to be placed on, and on X a window manager: without one JUCE's window code
// meets atoms that do not exist (an X error, which ends a host that keeps Xlib's handler), and without a
// display at all it finds no monitor to centre on. Message thread.
bool Alert_box_possible() {
  if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr) return false;
#if JUCE_LINUX || JUCE_BSD
  const auto* x = juce::XWindowSystem::getInstance();
  if (x == nullptr || !x->isX11Available() || x->getDisplay() == nullptr) return false;
  if (x->getAtoms().state == 0) return false;  // no window manager has ever run on this server
#endif
  return true;
}

void Show_alert_juce(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                     Alert_answer answer) {
  if (!juce::MessageManager::existsAndIsCurrentThread() || !Alert_box_possible()) {
    Show_alert_on_console(title, message, buttons, answer);
    return;
  }
  if (buttons.size() == 3) {
    juce::AlertWindow::showYesNoCancelBox(Alert_icon(buttons.size()), title, message, buttons[0],
                                          buttons[1], buttons[2], nullptr,
                                          juce::ModalCallbackFunction::create([answer](int result) {
                                            if (answer) answer(Alert_button_index(result));
                                          }));
    return;
  }
  juce::AlertWindow::showMessageBoxAsync(Alert_icon(buttons.size()), title, message,
                                         buttons.empty() ? juce::String("OK") : juce::String(buttons[0]), nullptr,
                                         juce::ModalCallbackFunction::create([answer](int) {
                                           if (answer) answer(0);
                                         }));
}
