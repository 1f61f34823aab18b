#pragma once
// The plug-in's editor window: it holds the GUI hub, which builds the whole panel, for as long as the host
// shows it, and a share of the one tooltip window of the process.
#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

class Com;
class Processor;

// Holds the message thread at a message boundary while the panel is built or taken down on another thread
// (an LV2 host's own, while the plug-in's message thread runs): the controls' text updates post messages
// that it would otherwise deliver while they are still being set or already gone. Nothing on the message
// thread itself. Taken before the instance's gate, never inside it.
struct Message_thread_hold {
  Message_thread_hold() {
    if (!juce::MessageManager::existsAndIsCurrentThread()) lock.emplace();
  }
  std::optional<juce::MessageManagerLock> lock;
};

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
