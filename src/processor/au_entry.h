#pragma once
// Audio Unit entry points. On macOS, JUCE's Audio Unit client exports JuceAUFactory and we add the
// edition-named alias a host looks up. Elsewhere there is no Audio Unit host interface, so this small layer of
// our own stands in for it: the same two factory names hand out a component interface whose Open creates a
// Processor through createPluginFilter and whose Close deletes it, exactly what an Audio Unit host drives.
#include <cstdint>

namespace juce {
class AudioProcessor;
}

// What a host asks for: type, subtype and manufacturer codes of the component.
struct Lirvane_AU_description {
  std::uint32_t componentType = 0, componentSubType = 0, componentManufacturer = 0;
  std::uint32_t componentFlags = 0, componentFlagsMask = 0;
};

// One opened component: the interface record comes first, so the host's pointer is the instance.
struct Lirvane_AU_interface {
  int (*Open)(void* self, void* componentInstance);
  int (*Close)(void* self);
  void* (*Lookup)(std::int16_t selector);
  void* reserved;
  juce::AudioProcessor* processor;  // created by Open, deleted by Close
};

#if !defined(__APPLE__)
extern "C" void* JuceAUFactory(const Lirvane_AU_description* desc);
#endif
extern "C" void* Dovek_Lirvane_AnalyzerAUFactory(const Lirvane_AU_description* desc);
