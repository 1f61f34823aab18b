/*
 * Converts model strings and numbers to juce::String, testing the encoding before choosing how to
 * decode.
 */
#include "gui/model_text.h"

#include <iomanip>
#include <locale>
#include <sstream>

juce::String Model_text(const std::string& text) {
  if (juce::CharPointer_UTF8::isValidString(text.data(), int(text.size())))
    return juce::String::fromUTF8(text.data(), int(text.size()));
  juce::String latin1;
  latin1.preallocateBytes(text.size() * 2);
  // The unsigned type matters: byte 0xE9 becomes U+00E9, where a signed char would give a negative
  // value.
  for (unsigned char byte : text) latin1 += juce::juce_wchar(byte);
  return latin1;
}

juce::String Number_text(int value) { return juce::String(value); }

juce::String Number_text(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << std::fixed << std::setprecision(6) << value;
  return juce::String(text.str());
}
