#pragma once
// Texts of the model as the controls show them.
#include <juce_core/juce_core.h>

#include <string>

// A model text (a list entry, a name): UTF-8 when it is valid UTF-8, else one character per byte (Latin-1),
// so a name typed in either encoding shows as typed.
juce::String Model_text(const std::string& text);
// Numbers in the C locale whatever the host's: an integer in decimal, a real with six decimals.
juce::String Number_text(int value);
juce::String Number_text(double value);
