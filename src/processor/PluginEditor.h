#pragma once
// The plug-in's editor window: it holds the GUI hub, which builds the whole panel, for as long as the host
// shows it, and a share of the one tooltip window of the process.
#include <juce_audio_processors/juce_audio_processors.h>

class Com;
class Processor;

class Editor : public juce::AudioProcessorEditor {
 public:
  static constexpr int width = 1024, height = 790;
  static constexpr int first_width = 300, first_height = 200;  // given before resized sets the final size

  explicit Editor(Processor& p);
  ~Editor() override;  // the instance plays on without its hub

  void paint(juce::Graphics& g) override;
  void resized() override;

  int verbose = 0;
  Com* p_com = nullptr;  // owned
  Processor& processor;
  juce::SharedResourcePointer<juce::TooltipWindow> tooltip;  // created by the first editor, deleted with the last

 private:
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Editor)
};
