#pragma once
// The host's audio-processor object: one per plug-in instance. The edition (Analyzer, DovoZO, Synth) is the
// name the build gives the plug-in; code that must behave differently compares getName() with it.
#include <juce_audio_processors/juce_audio_processors.h>

class Processor : public juce::AudioProcessor {
public:
  Processor();
  ~Processor() override;

  const juce::String getName() const override;
  void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
  void releaseResources() override;
  void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
  double getTailLengthSeconds() const override;
  bool acceptsMidi() const override;
  bool producesMidi() const override;
  bool isMidiEffect() const override;
  juce::AudioProcessorEditor* createEditor() override;
  bool hasEditor() const override;
  int getNumPrograms() override;
  int getCurrentProgram() override;
  void setCurrentProgram(int index) override;
  const juce::String getProgramName(int index) override;
  void changeProgramName(int index, const juce::String& newName) override;
  void getStateInformation(juce::MemoryBlock& destData) override;
  void setStateInformation(const void* data, int sizeInBytes) override;
  bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

  int verbose = 0;

private:
  static BusesProperties lirvane_buses();  // "Input" and "Sidechain" mono, "Output" stereo

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Processor)
};
