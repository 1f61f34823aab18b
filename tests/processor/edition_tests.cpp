// What the host sees of an edition, in-process: its name, flags, buses and programs.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"

namespace {

// The instance's own name picks the expected row, so the same test serves each edition:
// "Lirvane_DovoZO", for instance, must take MIDI in, send it out and count as a MIDI effect.
TEST(Edition, NameAndMidiFlagsFollowTheEdition) {
  juce::ScopedJuceInitialiser_GUI runtime;
  Processor p;
  const juce::String name = p.getName();
  struct Row { const char* name; bool accepts, produces, midi_effect; };
  const Row rows[] = {{"Lirvane_Analyzer", false, false, false},
                      {"Lirvane_DovoZO", true, true, true},
                      {"Lirvane_Synth", true, true, false}};
  // Stays false for a name outside the table; without it such a name would skip the flag checks
  // and the test would pass.
  bool known = false;
  for (const auto& r : rows)
    if (name == r.name) {
      known = true;
      EXPECT_EQ(p.acceptsMidi(), r.accepts);
      EXPECT_EQ(p.producesMidi(), r.produces);
      EXPECT_EQ(p.isMidiEffect(), r.midi_effect);
    }
  EXPECT_TRUE(known) << name;
}

TEST(Edition, OneProgramNoTailAnyLayout) {
  juce::ScopedJuceInitialiser_GUI runtime;
  Processor p;
  EXPECT_EQ(p.getNumPrograms(), 1);
  // Index 3 is out of range for a single program, so the request must leave program 0 current.
  p.setCurrentProgram(3);
  EXPECT_EQ(p.getCurrentProgram(), 0);
  EXPECT_EQ(p.getProgramName(0), "Default");  // hosts list the program by its name
  EXPECT_EQ(p.getTailLengthSeconds(), 0.0);
  EXPECT_TRUE(p.hasEditor());
  ASSERT_EQ(p.getBusCount(true), 2);
  EXPECT_EQ(p.getBus(true, 0)->getName(), "Input");
  EXPECT_EQ(p.getBus(true, 1)->getName(), "Sidechain");
  EXPECT_EQ(p.getBus(false, 0)->getName(), "Output");
  // The total runs over both input buses; two stereo pairs would give 4.
  EXPECT_EQ(p.getTotalNumInputChannels(), 2);
  EXPECT_EQ(p.getTotalNumOutputChannels(), 2);
  juce::AudioProcessor::BusesLayout odd;
  odd.outputBuses.add(juce::AudioChannelSet::create5point1());
  EXPECT_TRUE(p.isBusesLayoutSupported(odd));
}

}  // namespace
