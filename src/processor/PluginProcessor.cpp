#include "processor/PluginProcessor.h"

#include "processor/PluginEditor.h"

juce::AudioProcessor::BusesProperties Processor::lirvane_buses() {
  return BusesProperties()
      .withInput("Input", juce::AudioChannelSet::mono(), true)
      .withInput("Sidechain", juce::AudioChannelSet::mono(), true)
      .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

Processor::Processor() : juce::AudioProcessor(lirvane_buses()) {}

Processor::~Processor() = default;

const juce::String Processor::getName() const { return JucePlugin_Name; }

void Processor::prepareToPlay(double, int) {}

void Processor::releaseResources() {}

void Processor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) {
  // The audio input feeds only the pitch detector: it never reaches the output.
  buffer.clear();
}

double Processor::getTailLengthSeconds() const { return 0.0; }
bool Processor::acceptsMidi() const { return JucePlugin_WantsMidiInput != 0; }
bool Processor::producesMidi() const { return JucePlugin_ProducesMidiOutput != 0; }
bool Processor::isMidiEffect() const { return JucePlugin_IsMidiEffect != 0; }

juce::AudioProcessorEditor* Processor::createEditor() { return new Editor(*this); }
bool Processor::hasEditor() const { return true; }

int Processor::getNumPrograms() { return 1; }
int Processor::getCurrentProgram() { return 0; }
void Processor::setCurrentProgram(int) {}
const juce::String Processor::getProgramName(int) { return {}; }
void Processor::changeProgramName(int, const juce::String&) {}

void Processor::getStateInformation(juce::MemoryBlock&) {}
void Processor::setStateInformation(const void*, int) {}

bool Processor::isBusesLayoutSupported(const BusesLayout&) const { return true; }

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new Processor(); }
