// What an instance plays from its very first block, as a render that runs faster than real time right after
// a project loads meets it: the notes depend on the notes and the settings only, never on how far the
// plug-in's own message thread has come, in every format.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "host_fixture.h"

namespace {

using Midi_out = std::vector<std::vector<juce::uint8>>;

// A fixed random script of chords on channel 1, played from instantiation with no wait: each block's MIDI
// out, blocks separated by an empty entry.
Midi_out Play_script(const Host_case& c) {
  Midi_out out;
  auto p = load_plugin(c);
  if (p == nullptr) return out;
  p->prepareToPlay(48000.0, 256);
  std::mt19937 random(35);
  std::vector<int> held;
  for (int b = 0; b < 48; ++b) {
    juce::MidiBuffer in;
    if (b % 4 == 0) {
      for (int key : held) in.addEvent(juce::MidiMessage::noteOff(1, key), 0);
      held.clear();
      const int notes = 2 + int(random() % 3);
      for (int n = 0; n < notes; ++n) {
        const int key = 48 + int(random() % 30);
        if (std::find(held.begin(), held.end(), key) != held.end()) continue;
        held.push_back(key);
        in.addEvent(juce::MidiMessage::noteOn(1, key, juce::uint8(60 + random() % 60)), 1 + n);
      }
    }
    for (const auto meta : run_block(*p, in, 256)) out.emplace_back(meta.data, meta.data + meta.numBytes);
    out.push_back({});
  }
  p->releaseResources();
  return out;
}

class Host_first_block : public testing::TestWithParam<const char*> {};

// Twelve runs in each format, one after the other in one process: twelve equal outputs, the same in both.
TEST_P(Host_first_block, TheSameScriptFromInstantiationPlaysTheSameInEveryRunAndFormat) {
  const Host_bundle& bundle = host_bundle(GetParam());
  const Midi_out first = Play_script({&bundle, Host_format::vst3});
  ASSERT_FALSE(first.empty());
  for (const Host_format format : {Host_format::vst3, Host_format::lv2})
    for (int run = 0; run < 12; ++run)
      EXPECT_EQ(Play_script({&bundle, format}), first)
          << (format == Host_format::vst3 ? "VST3" : "LV2") << " run " << run << " differs from the first VST3 run";
}

// A state restored by a thread that is not the message thread holds for the first block after the call:
// the Pythagorean temperament's major third on key 64 over 60 and 67.
TEST_P(Host_first_block, AStateRestoredOffTheMessageThreadHoldsForTheFirstBlock) {
  const Host_bundle& bundle = host_bundle(GetParam());
  for (const Host_format format : {Host_format::vst3, Host_format::lv2}) {
    SCOPED_TRACE(format == Host_format::vst3 ? "VST3" : "LV2");
    auto p = load_plugin({&bundle, format});
    ASSERT_NE(p, nullptr);
    p->prepareToPlay(48000.0, 512);
    juce::MemoryBlock host_state;
    p->getStateInformation(host_state);
    auto own = own_state_in(host_state, format);
    ASSERT_NE(own, nullptr);
    juce::StringArray names;
    names.addLines(own->getStringAttribute("S_Tuning_L_temperaments_name"));
    ASSERT_EQ(names[7 + 1], "Pythagore");  // the first line is the list's header
    own->setAttribute("Tuning_temperament", 7);
    const auto swapped = with_own_state(host_state, format, *own);
    ASSERT_FALSE(swapped.isEmpty());
    // The host's wrapper holds the host's message loop for the call: it keeps dispatching meanwhile.
    std::atomic<bool> restored{false};
    std::thread restore([&] {
      p->setStateInformation(swapped.getData(), int(swapped.getSize()));
      restored = true;
    });
    while (!restored) juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    restore.join();
    juce::MidiBuffer triad;
    for (int key : {60, 64, 67}) triad.addEvent(juce::MidiMessage::noteOn(1, key, juce::uint8(100)), 0);
    Host_output played;
    played.add(run_block(*p, triad, 512));
    int bend_of_64 = -1;
    for (const auto& [at, n] : played.sounding)
      if (at.second == 64) bend_of_64 = played.bend[at.first];
    EXPECT_EQ(bend_of_64, 8512) << "the Pythagorean third, in the very first block";
    p->releaseResources();
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, Host_first_block, testing::Values("Lirvane_DovoZO", "Lirvane_Synth"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
