#pragma once
// MIDI messages as the producers of internal MIDI queue them: one message a byte vector, status first.
#include <vector>

inline std::vector<unsigned char> Controller_message(int channel, int controller, int value) {
  return {static_cast<unsigned char>(0xB0 + channel), static_cast<unsigned char>(controller),
          static_cast<unsigned char>(value)};
}

inline std::vector<unsigned char> Program_message(int channel, int program) {
  return {static_cast<unsigned char>(0xC0 + channel), static_cast<unsigned char>(program)};
}
