// The built VST3 and LV2 bundles of every edition, loaded and driven as a host would.
#include <gtest/gtest.h>

#include <algorithm>

#include "host_fixture.h"

namespace {

// The fixture has no set-up: each test loads its own instances, so no case inherits another's
// settings through it.
class Host : public testing::TestWithParam<Host_case> {};

bool edition_is(const Host_case& c, const char* name) { return juce::String(c.bundle->edition) == name; }

// The notes fall on successive samples from 10, so keys {60, 64, 67} start at 10, 11 and 12; the
// block must be longer than the last position.
juce::MidiBuffer chord_on(int channel, std::initializer_list<int> keys) {
  juce::MidiBuffer m;
  int pos = 10;
  for (int k : keys) m.addEvent(juce::MidiMessage::noteOn(channel, k, (juce::uint8)100), pos++);
  return m;
}

// The channel and keys must be those given to chord_on, or notes stay sounding. Positions count
// from the start of the block that carries the releases.
juce::MidiBuffer chord_off(int channel, std::initializer_list<int> keys) {
  juce::MidiBuffer m;
  int pos = 5;
  for (int k : keys) m.addEvent(juce::MidiMessage::noteOff(channel, k), pos++);
  return m;
}

TEST_P(Host, ReportsEditionNameBusesAndMidiFlags) {
  const auto& c = GetParam();
  auto p = load_plugin(c);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getName(), juce::String(c.bundle->edition));

  // The counts are asserted because getBus returns null for an index out of range, and the lines
  // below dereference its result.
  ASSERT_EQ(p->getBusCount(true), 2);
  ASSERT_EQ(p->getBusCount(false), 1);
  EXPECT_EQ(p->getBus(true, 0)->getName(), "Input");
  EXPECT_EQ(p->getBus(true, 1)->getName(), "Sidechain");
  EXPECT_EQ(p->getBus(false, 0)->getName(), "Output");
  EXPECT_EQ(p->getChannelLayoutOfBus(true, 0), juce::AudioChannelSet::mono());
  EXPECT_EQ(p->getChannelLayoutOfBus(true, 1), juce::AudioChannelSet::mono());
  EXPECT_EQ(p->getChannelLayoutOfBus(false, 0), juce::AudioChannelSet::stereo());

  const bool midi = !edition_is(c, "Lirvane_Analyzer");
  EXPECT_EQ(p->acceptsMidi(), midi);
  EXPECT_EQ(p->producesMidi(), midi);
  EXPECT_EQ(p->getPluginDescription().isInstrument, edition_is(c, "Lirvane_Synth"));
  // JUCE's VST3 client publishes a program list only for more than one program, so VST3 hosts see none.
  EXPECT_EQ(p->getNumPrograms(), c.format == Host_format::vst3 ? 0 : 1);
  EXPECT_EQ(p->getTailLengthSeconds(), 0.0);
}

TEST_P(Host, TwoInstancesPlayChordsAndEndEveryNote) {
  const auto& c = GetParam();
  if (edition_is(c, "Lirvane_Analyzer")) GTEST_SKIP() << "the Analyzer edition takes no MIDI";
  // Both instances live at once and each pass destroys them in the opposite order, so shared state
  // that depends on which goes first is exercised.
  for (bool destroy_first_created_first : {true, false}) {
    auto a = load_plugin(c);
    auto b = load_plugin(c);
    ASSERT_TRUE(a && b);
    a->prepareToPlay(48000.0, 512);
    b->prepareToPlay(48000.0, 512);
    Host_output la, lb;
    la.add(run_block(*a, chord_on(1, {60, 64, 67}), 512));
    lb.add(run_block(*b, chord_on(2, {62, 69}), 512));
    la.add(run_block(*a, {}, 512));
    lb.add(run_block(*b, {}, 512));
    la.add(run_block(*a, chord_off(1, {60, 64, 67}), 512));
    lb.add(run_block(*b, chord_off(2, {62, 69}), 512));
    // The counts cover all three blocks: A's chord leaking into B would make 5 instead of 2. The
    // releases must come out in the very block that carries them, as no later one is run.
    EXPECT_EQ(la.note_ons, 3);
    EXPECT_EQ(lb.note_ons, 2);
    EXPECT_TRUE(la.sounding.empty() && lb.sounding.empty()) << "a note was left sounding";
    a->releaseResources();
    b->releaseResources();
    if (destroy_first_created_first) {
      a.reset();
      b.reset();
    } else {
      b.reset();
      a.reset();
    }
  }
}

TEST_P(Host, StateRoundTripsBetweenInstances) {
  const auto& c = GetParam();
  auto a = load_plugin(c);
  auto b = load_plugin(c);
  ASSERT_TRUE(a && b);
  juce::MemoryBlock defaults, sa, sb;
  a->getStateInformation(defaults);
  // The user changes a setting on A (automation reaches the model on the plug-in's message thread).
  juce::AudioProcessorParameter* n_keys = nullptr;
  for (auto* param : a->getParameters())
    if (param->getName(100) == "Tuning_N_keys") n_keys = param;
  ASSERT_NE(n_keys, nullptr);
  a->prepareToPlay(48000.0, 512);
  // An empty sa forces the first pass. Each pass dispatches messages for 100 ms, so the change
  // gets about 2 s to reach the state before the loop gives up.
  for (int attempt = 0; attempt < 20 && (sa.isEmpty() || sa == defaults); ++attempt) {
    n_keys->setValueNotifyingHost(0.5f);  // "4 keys/oct."
    run_block(*a, {}, 512);               // LV2 hands parameter changes over with a block
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    a->getStateInformation(sa);
  }
  // If the state still equalled the defaults, the comparison with B below could pass even when B
  // ignored what it was given.
  ASSERT_NE(sa, defaults) << "the changed setting is not in A's state";
  b->setStateInformation(sa.getData(), (int)sa.getSize());
  b->getStateInformation(sb);
  EXPECT_EQ(sa, sb) << "B took A's state";

  // A damaged state changes nothing and harms nothing.
  const char junk[] = "not a state";
  // The size includes the terminating zero, 12 bytes in all.
  b->setStateInformation(junk, sizeof junk);
  juce::MemoryBlock after;
  b->getStateInformation(after);
  EXPECT_EQ(after, sb);
}

// The label becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Bundles, Host, testing::ValuesIn(all_host_cases()),
                         [](const testing::TestParamInfo<Host_case>& i) { return i.param.label(); });

}  // namespace
