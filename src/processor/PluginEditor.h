#pragma once
// The plug-in's editor window: 1024 by 790 pixels.
#include <juce_audio_processors/juce_audio_processors.h>

class Processor;

class Editor : public juce::AudioProcessorEditor {
public:
  static constexpr int width = 1024, height = 790;

  explicit Editor(Processor& p);
  ~Editor() override;

  void paint(juce::Graphics& g) override;

  Processor& processor;

private:
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Editor)
};
