// The five automatable parameters as a host sees them through the built bundles, and instances that a host
// creates and destroys in any order.
#include <gtest/gtest.h>

#include "host_fixture.h"

namespace {

class HostParameters : public testing::TestWithParam<Host_case> {};

TEST_P(HostParameters, FiveParametersWithTheirNamesRangesAndDefaults) {
  auto p = load_plugin(GetParam());
  ASSERT_NE(p, nullptr);
  // Hosts may add parameters of their own (a bypass), and JUCE's LV2 host lists ports by name: ours are
  // found by name, and keep their index order through VST3.
  std::vector<juce::AudioProcessorParameter*> ours;
  for (auto* param : p->getParameters())
    if (param->getName(100).startsWith("Tuning_") || param->getName(100).contains("choix_PC")) ours.push_back(param);
  ASSERT_EQ(ours.size(), 5u);
  if (GetParam().format == Host_format::lv2) {
    const char* order[5] = {"Tuning_leader", "Tuning_i_dim", "Tuning_N_keys", "EdSyn_choix_PC", "Midi_choix_PC"};
    std::vector<juce::AudioProcessorParameter*> by_index;
    for (auto* name : order)
      for (auto* param : ours)
        if (param->getName(100) == name) by_index.push_back(param);
    ours = by_index;
    ASSERT_EQ(ours.size(), 5u);
  }
  struct Row { const char* name; const char* lowest; const char* highest; const char* default_text; };
  const Row rows[5] = {{"Tuning_leader", "Off", "On", "On"},
                       {"Tuning_i_dim", "Total lirvane", "2357,11,13,17", "2357,11,13"},
                       {"Tuning_N_keys", "12 keys/oct.", "4,7,12,keys/oct.", "12 keys/oct."},
                       {"EdSyn_choix_PC", "1", "127", "121"},
                       {"Midi_choix_PC", "0", "127", "1"}};
  for (int i = 0; i < 5; ++i) {
    auto* param = ours[size_t(i)];
    EXPECT_EQ(param->getName(100), rows[i].name);
    EXPECT_EQ(param->getText(0.0f, 100), rows[i].lowest) << rows[i].name;
    EXPECT_EQ(param->getText(1.0f, 100), rows[i].highest) << rows[i].name;
    // JUCE 7.0.5's LV2 description gives a choice's default as an index while its scale points are
    // normalised, so an LV2 host reads a choice default one place off; the plug-in itself starts at the
    // right one (the in-process tests check it).
    const bool lv2_choice = GetParam().format == Host_format::lv2 && (i == 1 || i == 2);
    if (!lv2_choice)
      EXPECT_EQ(param->getText(param->getDefaultValue(), 100), rows[i].default_text) << rows[i].name;
    EXPECT_TRUE(param->isAutomatable()) << rows[i].name;
  }
}

TEST_P(HostParameters, InstancesDestroyedInEitherOrder) {
  for (int order = 0; order < 2; ++order) {
    auto a = load_plugin(GetParam());
    auto b = load_plugin(GetParam());
    ASSERT_TRUE(a && b);
    a->prepareToPlay(44100.0, 256);
    b->prepareToPlay(44100.0, 256);
    run_block(*a, {}, 256);
    run_block(*b, {}, 256);
    (order == 0 ? a : b).reset();
    auto c = load_plugin(GetParam());  // a newcomer while one still lives
    ASSERT_NE(c, nullptr);
    c->prepareToPlay(44100.0, 256);
    run_block(*c, {}, 256);
  }
}

INSTANTIATE_TEST_SUITE_P(Bundles, HostParameters, testing::ValuesIn(all_host_cases()),
                         [](const testing::TestParamInfo<Host_case>& i) { return i.param.label(); });

}  // namespace
