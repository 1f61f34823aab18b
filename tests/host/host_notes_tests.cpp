// Notes retuned end to end through the built DovoZO and Synth bundles: two instances in one host share the
// lattice, each note leaves on its own channel with its bend, and every note-on is ended by its note-off.
#include <gtest/gtest.h>

#include "host_fixture.h"

namespace {

class Host_notes : public testing::TestWithParam<Host_case> {};

juce::MidiBuffer notes(std::initializer_list<juce::MidiMessage> messages) {
  juce::MidiBuffer m;
  int pos = 0;
  for (const auto& message : messages) m.addEvent(message, pos++);
  return m;
}

TEST_P(Host_notes, TwoInstancesPlayingTheSameKeysEachEndTheirOwnNotes) {
  const auto& c = GetParam();
  auto a = load_plugin(c);
  auto b = load_plugin(c);
  ASSERT_TRUE(a && b);
  a->prepareToPlay(48000.0, 512);
  b->prepareToPlay(48000.0, 512);
  Host_output oa, ob;
  oa.add(run_block(*a, notes({juce::MidiMessage::noteOn(1, 60, (juce::uint8)100)}), 512));
  ob.add(run_block(*b, notes({juce::MidiMessage::noteOn(1, 60, (juce::uint8)100),
                              juce::MidiMessage::noteOn(1, 67, (juce::uint8)100)}),
                   512));
  EXPECT_EQ(oa.note_ons, 1);
  EXPECT_EQ(ob.note_ons, 2) << "B's key 60 must not end A's";
  EXPECT_EQ(ob.channels().size(), 2u) << "each note on its own channel";
  ASSERT_EQ(ob.sounding.count({2, 67}), 1u);
  EXPECT_EQ(ob.bend[2], 8192 + 80) << "the fifth is a pure 3/2";

  // Note-offs in both forms. A's block is longer than it was prepared for: the LV2 client passes such a
  // block on whole, while the framework's VST3 client sizes its channel buffers by the prepared block
  // (VST3 hosts never exceed it), so there the block keeps its prepared length.
  const int long_block = c.format == Host_format::lv2 ? 1500 : 512;
  oa.add(run_block(*a, notes({juce::MidiMessage::noteOn(1, 60, (juce::uint8)0)}), long_block));
  ob.add(run_block(*b, notes({juce::MidiMessage::noteOff(1, 60), juce::MidiMessage::noteOff(1, 67)}), 512));
  EXPECT_TRUE(oa.sounding.empty() && ob.sounding.empty()) << "a note was left sounding";
  a->releaseResources();
  b->releaseResources();
}

TEST_P(Host_notes, ChordsThroughBothInstancesWithTheToggleEndEveryNote) {
  const auto& c = GetParam();
  auto a = load_plugin(c);
  auto b = load_plugin(c);
  ASSERT_TRUE(a && b);
  a->prepareToPlay(44100.0, 256);
  b->prepareToPlay(44100.0, 256);
  Host_output oa, ob;
  const int chord_a[] = {48, 55, 64, 71}, chord_b[] = {50, 57, 62, 66, 69};
  for (int round = 0; round < 3; ++round) {
    juce::MidiBuffer ma, mb;
    for (int k : chord_a) ma.addEvent(juce::MidiMessage::noteOn(1, k, (juce::uint8)90), k);
    for (int k : chord_b) mb.addEvent(juce::MidiMessage::noteOn(3, k, (juce::uint8)80), k);
    // A second note-on of a sounding key ends it: the same chord twice plays it and ends it.
    for (int twice = 0; twice < 2; ++twice) {
      oa.add(run_block(*a, ma, 256));
      ob.add(run_block(*b, mb, 256));
      oa.add(run_block(*a, {}, 256));
      ob.add(run_block(*b, {}, 256));
    }
  }
  EXPECT_EQ(oa.note_ons, 12);
  EXPECT_EQ(ob.note_ons, 15);
  EXPECT_TRUE(oa.sounding.empty() && ob.sounding.empty()) << "a note was left sounding";
  a->releaseResources();
  b->releaseResources();
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_notes, testing::ValuesIn(midi_host_cases()),
                         [](const testing::TestParamInfo<Host_case>& i) { return i.param.label(); });

}  // namespace
