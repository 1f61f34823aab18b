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
    EXPECT_EQ(param->getText(param->getDefaultValue(), 100), rows[i].default_text) << rows[i].name;
    EXPECT_TRUE(param->isAutomatable()) << rows[i].name;
    // LV2: a control port, which JUCE names by its symbol (a patch property would be named by its URI).
    if (GetParam().format == Host_format::lv2)
      if (auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(param))
        EXPECT_EQ(hosted->getParameterID(), juce::String("sym:") + rows[i].name);
  }
}

// A host sets each parameter as its generic controls do (by one of the texts it shows); afterwards the host
// shows that text and the plug-in's model holds that value.
TEST_P(HostParameters, AValueSetThroughTheHostIsTheOneThePluginHolds) {
  auto p = load_plugin(GetParam());
  ASSERT_NE(p, nullptr);
  p->prepareToPlay(48000.0, 512);
  struct Row { const char* name; const char* text; int value; };
  const Row rows[5] = {{"Tuning_leader", "Off", 0},
                       {"Tuning_i_dim", "2357", 2},
                       {"Tuning_N_keys", "3,6,12,keys/oct.", 3},
                       {"EdSyn_choix_PC", "74", 74},
                       {"Midi_choix_PC", "10", 10}};
  std::map<juce::String, juce::AudioProcessorParameter*> by_name;
  for (auto* param : p->getParameters()) by_name[param->getName(100)] = param;
  for (const auto& row : rows) {
    auto* param = by_name[row.name];
    ASSERT_NE(param, nullptr) << row.name;
    param->setValueNotifyingHost(param->getValueForText(row.text));
  }
  // The plug-in takes the values with a block (LV2) and applies them on its message thread.
  std::unique_ptr<juce::XmlElement> own;
  auto model_has_all = [&] {
    own = plugin_own_state(*p, GetParam().format);
    if (own == nullptr) return false;
    for (const auto& row : rows)
      if (own->getIntAttribute(row.name, -1) != row.value) return false;
    return true;
  };
  for (int attempt = 0; attempt < 40 && !model_has_all(); ++attempt) {
    run_block(*p, {}, 512);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
  }
  ASSERT_NE(own, nullptr) << "no Params element in the saved state";
  for (const auto& row : rows) {
    auto* param = by_name[row.name];
    EXPECT_EQ(own->getIntAttribute(row.name, -1), row.value) << row.name << " in the plug-in's model";
    const auto shown = param->getText(param->getValue(), 100);
    if (juce::String(row.name).endsWith("choix_PC"))  // a host may show a number its own way ("74.0")
      EXPECT_EQ(juce::roundToInt(shown.getFloatValue()), row.value) << row.name << " shows " << shown;
    else
      EXPECT_EQ(shown, row.text) << row.name << " as the host shows it";
  }
}

// A restored state stands while the host leaves its controls alone (an LV2 host's ports stay at their
// defaults, which the plug-in must not take as changes), and a later host change lands on top of it.
TEST_P(HostParameters, ARestoredStateStandsUntilTheHostChangesAValue) {
  auto p = load_plugin(GetParam());
  ASSERT_NE(p, nullptr);
  p->prepareToPlay(48000.0, 512);
  auto own = plugin_own_state(*p, GetParam().format);
  ASSERT_NE(own, nullptr);
  std::map<juce::String, int> expected = {
      {"Tuning_leader", 0}, {"Tuning_i_dim", 2}, {"Tuning_N_keys", 3}, {"EdSyn_choix_PC", 64}, {"Midi_choix_PC", 42}};
  for (const auto& [name, value] : expected) own->setAttribute(name, value);
  ASSERT_TRUE(load_own_state(*p, GetParam().format, *own)) << "the state was never applied";
  const auto holds_expected = [&] {
    const auto saved = plugin_own_state(*p, GetParam().format);
    for (const auto& [name, value] : expected)
      if (saved == nullptr || saved->getIntAttribute(name, -1) != value) return false;
    return true;
  };
  for (int b = 0; b < 10; ++b) {
    run_block(*p, {}, 512);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
  }
  EXPECT_TRUE(holds_expected()) << "the restored values were undone";
  juce::AudioProcessorParameter* i_dim = nullptr;
  for (auto* param : p->getParameters())
    if (param->getName(100) == "Tuning_i_dim") i_dim = param;
  ASSERT_NE(i_dim, nullptr);
  i_dim->setValueNotifyingHost(i_dim->getValueForText("235"));
  expected["Tuning_i_dim"] = 1;
  for (int attempt = 0; attempt < 40 && !holds_expected(); ++attempt) {
    run_block(*p, {}, 512);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
  }
  EXPECT_TRUE(holds_expected()) << "the host's change did not land, or undid another value";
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
