#pragma once
// Note-ons not yet ended, per channel and key, over the messages a test has seen: every entry back at 0
// means no note was left sounding.
#include <map>
#include <utility>
#include <vector>

struct Note_balance {
  std::map<std::pair<int, int>, int> sounding;  // (channel, key) -> note-ons minus note-offs
  void Count(const std::vector<std::vector<unsigned char>>& messages) {
    for (const auto& m : messages) {
      if (m.size() < 3) continue;
      if ((m[0] & 0xF0) == 0x90 && m[2] > 0) ++sounding[{m[0] & 0x0F, m[1]}];
      else if ((m[0] & 0xF0) == 0x80 || (m[0] & 0xF0) == 0x90) --sounding[{m[0] & 0x0F, m[1]}];
    }
  }
};
