#pragma once
// A hub table that records what the selectors ask of the plug-in, installed for one test's lifetime.
#include <string>
#include <vector>

#include "synth/selector_hub.h"

struct Recording_hub {
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  static Com* Fake_com() { return reinterpret_cast<Com*>(&Log()); }  // never dereferenced by the selectors

  Recording_hub() {
    Log().clear();
    selector_hub = &table;
  }
  ~Recording_hub() { selector_hub = nullptr; }

  static void Rec(const char* what) { Log().push_back(what); }
  const selector_hub_ops table = {
      [](Com*) { Rec("EdSyn_choix_category"); },
      [](Com*) { Rec("EdSyn_choix_name"); },
      [](Com*) { Rec("EdSyn_choix_PC"); },
      [](Com*) { Rec("Midi_choix_bank"); },
      [](Com*) { Rec("Midi_choix_category"); },
      [](Com*) { Rec("Midi_choix_name"); },
      [](Com*) { Rec("Midi_choix_MSB"); },
      [](Com*) { Rec("Midi_choix_LSB"); },
      [](Com*) { Rec("Midi_choix_PC"); },
      [](Com*, bool on) { Rec(on ? "enable" : "disable"); },
      [](Com*) { Rec("Tunplot_o_min"); },
      [](Processor*, int o_min, int o_max) {
        Log().push_back("range " + std::to_string(o_min) + " " + std::to_string(o_max));
      },
  };
};

using Midi_list_t = std::vector<std::vector<unsigned char>>;

// The selection messages of one instrument as the synthesizer must receive them: bank select and
// program on every channel, then the given controllers on every channel.
inline Midi_list_t Expected_selection(int msb, int lsb, int pc, const std::vector<std::pair<int, int>>& controllers) {
  Midi_list_t out;
  for (int ch = 0; ch < 16; ++ch) {
    out.push_back({static_cast<unsigned char>(0xB0 + ch), 0, static_cast<unsigned char>(msb)});
    out.push_back({static_cast<unsigned char>(0xB0 + ch), 32, static_cast<unsigned char>(lsb)});
    out.push_back({static_cast<unsigned char>(0xC0 + ch), static_cast<unsigned char>(pc - 1)});
  }
  for (int ch = 0; ch < 16; ++ch)
    for (auto [n, v] : controllers)
      out.push_back({static_cast<unsigned char>(0xB0 + ch), static_cast<unsigned char>(n),
                     static_cast<unsigned char>(v)});
  return out;
}
