#include "processor/PluginEditor.h"

#include "processor/PluginProcessor.h"

Editor::Editor(Processor& p) : juce::AudioProcessorEditor(&p), processor(p) { setSize(width, height); }

Editor::~Editor() = default;

void Editor::paint(juce::Graphics& g) {
  g.fillAll(juce::Colour(0xff202830));
  g.setColour(juce::Colours::white);
  g.setFont(28.0f);
  g.drawText(processor.getName(), getLocalBounds().removeFromTop(80), juce::Justification::centred);
}
