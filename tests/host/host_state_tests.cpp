// The saved state through the built bundles, as a DAW keeps it in its project: the plug-in's blob inside
// each format's own state. A rich state comes back whole, and a second instance that loads a first one's
// state plays as it did, with no editor open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../synth_engine/spectrum.h"
#include "host_fixture.h"
#include "support/saved_state.h"

namespace {

std::unique_ptr<juce::XmlElement> Kept_state(const char* name) {
  return juce::parseXML(juce::File(LIRVANE_STATE_FIXTURES).getChildFile(name));
}

class Host_state : public testing::TestWithParam<Host_case> {};

// Every setting off its default, a temperament and a chord more: each attribute comes back as it went in
// (the playing's own readings aside), and the host shows the restored program.
TEST_P(Host_state, ARichStateComesBackWhole) {
  auto p = load_plugin(GetParam());
  ASSERT_NE(p, nullptr);
  p->prepareToPlay(48000.0, 512);
  const auto rich = Kept_state("rich.xml");
  ASSERT_NE(rich, nullptr);
  ASSERT_TRUE(load_own_state(*p, GetParam().format, *rich)) << "the state was never applied";
  const auto own = plugin_own_state(*p, GetParam().format);
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(own->getNumAttributes(), rich->getNumAttributes());
  for (int i = 0; i < rich->getNumAttributes(); ++i) {
    EXPECT_EQ(own->getAttributeName(i), rich->getAttributeName(i));
    if (!Read_from_the_playing(rich->getAttributeName(i).toStdString()))
      EXPECT_EQ(own->getAttributeValue(i), rich->getAttributeValue(i)) << rich->getAttributeName(i);
  }
  // A VST3 host reads the parameter back; an LV2 host shows its own port value, which no plug-in writes.
  if (GetParam().format == Host_format::lv2) return;
  juce::AudioProcessorParameter* program = nullptr;
  for (auto* param : p->getParameters())
    if (param->getName(100) == "EdSyn_choix_PC") program = param;
  ASSERT_NE(program, nullptr);
  const auto shown = [&] { return juce::roundToInt(program->getText(program->getValue(), 100).getFloatValue()); };
  for (int attempt = 0; attempt < 40 && shown() != rich->getIntAttribute("EdSyn_choix_PC"); ++attempt) {
    run_block(*p, {}, 512);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
  }
  EXPECT_EQ(shown(), rich->getIntAttribute("EdSyn_choix_PC")) << "the host shows the restored program";
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_state, testing::ValuesIn(all_host_cases()),
                         [](const testing::TestParamInfo<Host_case>& info) { return info.param.label(); });

// What an instance gives for a fixed chord: its MIDI out and its audio, block by block.
struct Played {
  std::vector<std::vector<juce::uint8>> midi;
  std::vector<float> left;  // the left channel's audio
};

// A restored sound reaches the synthesizer with the first block after the load, after that block's own
// notes, and the synthesizer's controls glide to it: the chord comes a little later, as a musician's would.
Played Play_chord(juce::AudioPluginInstance& p) {
  Played played;
  for (int b = 0; b < 20; ++b) run_block(p, {}, 512);
  for (int b = 0; b < 24; ++b) {
    juce::MidiBuffer in;
    if (b == 0) {
      in.addEvent(juce::MidiMessage::controllerEvent(1, 2, 70), 0);  // breath
      for (int key : {60, 64, 67}) in.addEvent(juce::MidiMessage::noteOn(1, key, (juce::uint8)100), 0);
    }
    if (b == 16)
      for (int key : {60, 64, 67}) in.addEvent(juce::MidiMessage::noteOff(1, key), 0);
    juce::AudioBuffer<float> audio;
    for (const auto meta : run_block(p, in, 512, &audio))
      played.midi.emplace_back(meta.data, meta.data + meta.numBytes);
    played.midi.push_back({});  // the block's end
    played.left.insert(played.left.end(), audio.getReadPointer(0), audio.getReadPointer(0) + 512);
  }
  return played;
}

// How a played chord sounds, as far as one instance can repeat another: the engine's random generator,
// which picks among a key's waves, is shared by every instance of the process, so a second instance's
// notes are not sample for sample the first's, and a key's waves differ by about a cent. The level while
// the chord is held and its three pitches.
struct Sound {
  double level = 0, pitch[3] = {};
};

Sound Sound_of(const Played& played) {
  Sound sound;
  const std::size_t from = 2 * 512, to = 16 * 512;
  double energy = 0;
  for (std::size_t i = from; i < to; ++i) energy += double(played.left[i]) * played.left[i];
  sound.level = std::sqrt(energy / double(to - from));
  const int keys[3] = {60, 64, 67};
  for (int k = 0; k < 3; ++k)
    sound.pitch[k] = peak_frequency(played.left, from, to, 48000.0, 440.0 * std::exp2((keys[k] - 69) / 12.0));
  return sound;
}

class Host_replay : public testing::TestWithParam<Host_case> {};

// A takes a rich state (a fixed temperament, breath sent on as expression, another program), plays a
// chord and goes; B loads what the host kept of A: the same MIDI out and audio, unlike a default instance.
TEST_P(Host_replay, ASecondInstanceLoadingTheFirstsStatePlaysAsItDid) {
  const Host_format format = GetParam().format;
  juce::MemoryBlock kept;
  Played by_a;
  {
    auto a = load_plugin(GetParam());
    ASSERT_NE(a, nullptr);
    a->prepareToPlay(48000.0, 512);
    auto own = plugin_own_state(*a, format);
    ASSERT_NE(own, nullptr);
    juce::StringArray names;
    names.addLines(own->getStringAttribute("S_Tuning_L_temperaments_name"));
    const int zarlino = names.indexOf("Zarlino") - 1;  // the first line is the list's header
    ASSERT_GE(zarlino, 1);
    own->setAttribute("Tuning_temperament", zarlino);
    own->setAttribute("Tuning_opt_transform_midi_out", 1);
    own->setAttribute("EdSyn_choix_PC", 1);
    ASSERT_TRUE(load_own_state(*a, format, *own));
    by_a = Play_chord(*a);
    a->getStateInformation(kept);
  }
  auto b = load_plugin(GetParam());
  ASSERT_NE(b, nullptr);
  b->prepareToPlay(48000.0, 512);
  const auto own_a = own_state_in(kept, format);
  ASSERT_NE(own_a, nullptr);
  ASSERT_TRUE(load_own_state(*b, format, *own_a, &kept));
  const Played by_b = Play_chord(*b);
  EXPECT_EQ(by_b.midi, by_a.midi);
  const Sound a_sound = Sound_of(by_a), b_sound = Sound_of(by_b);
  if (a_sound.level > 0.01) {  // the edition with a synthesizer
    EXPECT_NEAR(b_sound.level, a_sound.level, 0.02 * a_sound.level) << "B sounds as loud as A did";
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(cents(b_sound.pitch[k], a_sound.pitch[k]), 0, 2.0) << "note " << k;
  }
  auto fresh = load_plugin(GetParam());
  ASSERT_NE(fresh, nullptr);
  fresh->prepareToPlay(48000.0, 512);
  EXPECT_NE(Play_chord(*fresh).midi, by_a.midi) << "the state changes what is played";
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_replay, testing::ValuesIn(midi_host_cases()),
                         [](const testing::TestParamInfo<Host_case>& info) { return info.param.label(); });

}  // namespace
