#include "processor/au_entry.h"

#include <juce_audio_processors/juce_audio_processors.h>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

#if defined(__APPLE__)

// JUCE's Audio Unit client provides the factory; hosts also find the edition-named alias.
extern "C" void* JuceAUFactory(const void* desc);
extern "C" __attribute__((visibility("default"))) void* Dovek_Lirvane_AnalyzerAUFactory(
    const Lirvane_AU_description* desc) {
  return JuceAUFactory(desc);
}

#else

namespace {
int au_open(void* self, void*) {
  auto* au = static_cast<Lirvane_AU_interface*>(self);
  if (au->processor == nullptr) au->processor = createPluginFilter();
  return 0;
}

int au_close(void* self) {
  auto* au = static_cast<Lirvane_AU_interface*>(self);
  delete au->processor;
  delete au;
  return 0;
}

void* au_lookup(std::int16_t) { return nullptr; }  // no selectors beyond Open and Close here
}  // namespace

extern "C" void* JuceAUFactory(const Lirvane_AU_description*) {
  return new Lirvane_AU_interface{au_open, au_close, au_lookup, nullptr, nullptr};
}

extern "C" void* Dovek_Lirvane_AnalyzerAUFactory(const Lirvane_AU_description* desc) {
  return JuceAUFactory(desc);
}

#endif
