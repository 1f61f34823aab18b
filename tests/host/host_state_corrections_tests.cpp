// States that the loader corrects, restored by a host as a render machine or a session without a window
// manager does: an editor has been made (VST3 hosts make one when they ask for it), yet the load opens no
// box. It prints what it corrected and saves back values in range. CMake runs this suite again with no
// display and on a bare X server with Xlib's exiting error handler.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host_fixture.h"

namespace {

struct Correction {
  const char* name;
  std::vector<std::pair<const char*, const char*>> attributes;  // set on the instance's own state
  std::vector<std::pair<const char*, int>> saved_back;          // integer attributes as the instance saves them
  const char* printed;                                          // a word of the printed report
};

// Eleven positions for a fixed temperament: the list is refused whole.
std::string Short_temperament_list() {
  std::string list = "vector<int>, size=2\nvector<int>, size=0\n\nvector<int>, size=11\n";
  for (int i = 0; i < 11; ++i) list += "vector<int>, size=1\n1\n";
  return list + "\n";
}

class Host_corrections : public testing::TestWithParam<Host_case> {};

TEST_P(Host_corrections, ACorrectedStateIsPrintedAndSavedBackInRangeWithoutABox) {
  const std::string short_list = Short_temperament_list();
  const Correction cases[] = {
      {"values out of range",
       {{"Tuning_E_n3", "500"}, {"Pitch_fmin", "5"}, {"Tunplot_o_max", "40"}, {"Tuning_N_res", "999"},
        {"EdSyn_choix_PC", "4294967296"}, {"Midi_choix_synthe", "9"}, {"Markov_Dt1", "1e9"}},
       {{"Tuning_E_n3", 100}, {"Tunplot_o_max", 10}, {"Tuning_N_res", 30}, {"EdSyn_choix_PC", 127},
        {"Midi_choix_synthe", 3}},
       "Brought into range"},
      {"unusable windows",
       {{"Tuning_s_MM_wx", "5"}, {"Netplot_Dessin_cx", "99999999999"}},
       {{"Tuning_s_MM_wx", 600}, {"Netplot_Dessin_cx", 20}},
       "Tuning_s_MM_wx"},
      {"a refused list",
       {{"S_Tuning_L_temperaments_name", "vector<int>, size=2\na\nb\n"}, {"S_Tuning_L_temperaments", short_list.c_str()}},
       {},
       "temperament list not loaded"},
  };
  auto p = load_plugin(GetParam());
  ASSERT_NE(p, nullptr);
  p->prepareToPlay(48000.0, 512);
  // A VST3 host makes the editor whether or not it can show it. JUCE's LV2 host shows the UI at once, in a
  // window of its own that needs a display, and on a bare X server the tolerant error handler.
  std::unique_ptr<juce::AudioProcessorEditor> editor;
  const bool lv2_ui = std::getenv("DISPLAY") != nullptr && std::getenv("LIRVANE_X_ERRORS_EXIT") == nullptr;
  if (GetParam().format == Host_format::vst3 || lv2_ui) editor.reset(p->createEditorIfNeeded());
  const auto fresh = plugin_own_state(*p, GetParam().format);
  ASSERT_NE(fresh, nullptr);
  const int names = juce::StringArray::fromLines(fresh->getStringAttribute("S_Tuning_L_temperaments_name")).size();
  for (const Correction& c : cases) {
    juce::XmlElement own(*fresh);
    for (const auto& [key, value] : c.attributes) own.setAttribute(key, juce::String::fromUTF8(value));
    testing::internal::CaptureStderr();
    const bool loaded = load_own_state(*p, GetParam().format, own);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);  // whatever the load posted runs
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded) << c.name;
    EXPECT_NE(printed.find("The saved state was loaded with changes:"), std::string::npos) << c.name << ": " << printed;
    EXPECT_NE(printed.find(c.printed), std::string::npos) << c.name << ": " << printed;
    const auto saved = plugin_own_state(*p, GetParam().format);
    ASSERT_NE(saved, nullptr);
    for (const auto& [key, value] : c.saved_back) EXPECT_EQ(saved->getIntAttribute(key), value) << c.name << " " << key;
    EXPECT_EQ(juce::StringArray::fromLines(saved->getStringAttribute("S_Tuning_L_temperaments_name")).size(), names)
        << c.name << ": the temperament list in use stays";
  }
  editor.reset();
  p->releaseResources();
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_corrections, testing::ValuesIn(all_host_cases()),
                         [](const testing::TestParamInfo<Host_case>& info) { return info.param.label(); });

}  // namespace
