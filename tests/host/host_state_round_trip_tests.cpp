// What an instance saves loads back to the same values through the built bundles: texts holding every
// control character (which JUCE's writer escapes as "&#1;"), an element with no attribute, and integers
// too large for an int, which come back clamped rather than wrapped.
#include <gtest/gtest.h>

#include "host_fixture.h"
#include "support/saved_state.h"

namespace {

const char* const text_keys[] = {"Tuning_name_temper",    "Tuning_temperaments_file", "Tuning_name_server_IP",
                                 "Manager_chord_name",    "Manager_chords_file",      "Pitch_nom_fichier_USB",
                                 "Markov_nom_fichier_markov"};

class Host_round_trip : public testing::TestWithParam<Host_case> {};

TEST_P(Host_round_trip, EveryStateTheInstanceSavesLoadsBackToTheSameValues) {
  const Host_format format = GetParam().format;
  auto p = load_plugin(GetParam());
  ASSERT_NE(p, nullptr);
  p->prepareToPlay(48000.0, 512);
  const auto fresh = plugin_own_state(*p, format);
  ASSERT_NE(fresh, nullptr);

  // Every byte 1..31 in each text, and in a temperament's name: saved, the saved state loads again.
  std::string controls = "a";
  for (char c = 1; c < 32; ++c) controls += c;
  controls += "b";
  juce::XmlElement texts(*fresh);
  for (const char* key : text_keys) texts.setAttribute(key, juce::String::fromUTF8(controls.c_str()));
  juce::StringArray names = juce::StringArray::fromLines(fresh->getStringAttribute("S_Tuning_L_temperaments_name"));
  names.set(2, "Py\x01thago\x1Fre");  // a name holds no white space: the list's reader splits at it
  texts.setAttribute("S_Tuning_L_temperaments_name", names.joinIntoString("\n"));
  ASSERT_TRUE(load_own_state(*p, format, texts));
  juce::MemoryBlock saved;
  p->getStateInformation(saved);
  for (int round = 0; round < 2; ++round) {
    const auto own = own_state_in(saved, format);
    ASSERT_NE(own, nullptr);
    for (const char* key : text_keys) EXPECT_EQ(own->getStringAttribute(key).toStdString(), controls) << key;
    EXPECT_EQ(own->getStringAttribute("S_Tuning_L_temperaments_name"), names.joinIntoString("\n"));
    // The saved state itself, handed back whole, is taken: nothing of it is refused.
    testing::internal::CaptureStderr();
    p->setStateInformation(saved.getData(), int(saved.getSize()));
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("loaded with changes"), std::string::npos);
    p->getStateInformation(saved);
  }

  // No attribute at all: every setting takes its default, the lists stay.
  ASSERT_TRUE(load_own_state(*p, format, juce::XmlElement("Params")));
  const auto defaults = plugin_own_state(*p, format);
  ASSERT_NE(defaults, nullptr);
  ASSERT_EQ(defaults->getNumAttributes(), fresh->getNumAttributes());
  for (int i = 0; i < fresh->getNumAttributes(); ++i) {
    const auto key = fresh->getAttributeName(i);
    // The fresh instance's colour comes from its place among the instances, the table's default is red.
    if (Read_from_the_playing(key.toStdString()) || key == "S_Tuning_L_temperaments_name" || key == "Tuning_col")
      continue;
    EXPECT_EQ(defaults->getAttributeValue(i), fresh->getAttributeValue(i)) << key;
  }
  EXPECT_EQ(defaults->getStringAttribute("S_Tuning_L_temperaments_name"), names.joinIntoString("\n"));

  // Integers beyond an int, and beyond a 64-bit integer: clamped into the range, never wrapped.
  const struct {
    const char* key;
    const char* text;
    int loaded;
  } huge[] = {{"EdSyn_choix_PC", "4294967296", 127},
              {"Tuning_i_dim", "99999999999999999999999", 5},
              {"Tuning_E_n5", "-4294967296", -100},
              {"Tuning_ch_in", "4294967297", 15},
              {"Tuning_col", "8589934591", 2147483647}};
  juce::XmlElement large(*fresh);
  for (const auto& h : huge) large.setAttribute(h.key, h.text);
  ASSERT_TRUE(load_own_state(*p, format, large));
  const auto clamped = plugin_own_state(*p, format);
  ASSERT_NE(clamped, nullptr);
  for (const auto& h : huge) EXPECT_EQ(clamped->getStringAttribute(h.key), juce::String(h.loaded)) << h.key;
  p->releaseResources();
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_round_trip, testing::ValuesIn(all_host_cases()),
                         [](const testing::TestParamInfo<Host_case>& info) { return info.param.label(); });

}  // namespace
