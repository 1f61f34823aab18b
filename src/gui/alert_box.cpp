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

void Show_alert_juce(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                     Alert_answer answer) {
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
