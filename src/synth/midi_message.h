#pragma once
// The two messages the selectors queue, as byte vectors (status first), each byte the low 8 bits of its int.
#include <vector>

inline std::vector<unsigned char> Controller_message(int channel, int controller, int value) {
  return {static_cast<unsigned char>(0xB0 + channel), static_cast<unsigned char>(controller),
          static_cast<unsigned char>(value)};
}

inline std::vector<unsigned char> Program_message(int channel, int program) {
  return {static_cast<unsigned char>(0xC0 + channel), static_cast<unsigned char>(program)};
}
