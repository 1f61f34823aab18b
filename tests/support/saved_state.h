#pragma once
// Test helpers for the saved state: a state as a host hands it back, and the saved keys that a load takes
// from the playing instead of the state.
#include <juce_core/juce_core.h>

#include <string>

// JUCE's binary container (magic, size, the text and its end) around an XML text.
inline juce::MemoryBlock State_blob(const std::string& xml) {
  juce::MemoryBlock block;
  const juce::uint32 magic = 0x21324356, size = juce::uint32(xml.size());
  block.append(&magic, 4);
  block.append(&size, 4);
  block.append(xml.data(), xml.size());
  block.append("", 1);
  return block;
}

// The shared lattice's figures: a state's copy of them never comes back.
inline bool Read_from_the_playing(const std::string& key) { return key.rfind("Lirvane_", 0) == 0; }
