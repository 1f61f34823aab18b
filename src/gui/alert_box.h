#pragma once
// The plug-in's alert: JUCE's asynchronous message boxes behind the system's one alert function, or the
// printed line where no box can be shown (no display, no window manager, not the message thread).
#include <juce_gui_basics/juce_gui_basics.h>

#include "tuning/alert.h"

// True when a message box can be placed on screen (message thread).
bool Alert_box_possible();

// One "OK" button (or the one button named), or a question with three buttons whose answer is the index of
// the pressed button in the order given.
void Show_alert_juce(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                     Alert_answer answer);

// JUCE's three-button box reports its first, second and third (cancel, also the escape key) buttons as 1,
// 2 and 0; this gives their index in the order shown, -1 for anything else.
int Alert_button_index(int juce_result);

// Refusals and errors (one button) show the warning icon; the three-button question (which neighbour the
// edited note replaces) the information icon.
juce::MessageBoxIconType Alert_icon(std::size_t buttons);
