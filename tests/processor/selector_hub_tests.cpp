// The instrument selectors inside the plug-in: a choice refreshes the hub's combos and sliders in the
// cascade's order, the combos clamp the choice into their list, an instrument family sets the octave range
// of both note views with or without an editor, and the sound bank is loaded once for all instances.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../utils/temp_dir.h"
#include "hub_fixture.h"
#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/com.h"
#include "processor/PluginProcessor.h"
#include "synth/edsyn.h"
#include "synth/midi.h"
#include "synth/midisyn.h"
#include "synth/selector_hub.h"
#include "utils/appdata.h"

namespace {

// Records each call the selectors make, then lets the plug-in's own table carry it out.
struct Call_log {
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
#define FORWARD(entry)                     \
  [](Com* c) {                             \
    Log().push_back(#entry);               \
    selector_hub_plugin.entry(c);          \
  }
  const selector_hub_ops table = {
      FORWARD(Met_a_jour_EdSyn_choix_category),
      FORWARD(Met_a_jour_EdSyn_choix_name),
      FORWARD(Met_a_jour_EdSyn_choix_PC),
      FORWARD(Met_a_jour_Midi_choix_bank),
      FORWARD(Met_a_jour_Midi_choix_category),
      FORWARD(Met_a_jour_Midi_choix_name),
      FORWARD(Met_a_jour_Midi_choix_MSB),
      FORWARD(Met_a_jour_Midi_choix_LSB),
      FORWARD(Met_a_jour_Midi_choix_PC),
      [](Com* c, bool on) {
        Log().push_back(on ? "enable" : "disable");
        selector_hub_plugin.Enable_Midi_selection(c, on);
      },
      FORWARD(Met_a_jour_Tunplot_o_min),
      [](Processor* p, int o_min, int o_max) {
        Log().push_back("range " + std::to_string(o_min) + " " + std::to_string(o_max));
        selector_hub_plugin.Set_views_octave_range(p, o_min, o_max);
      },
  };
#undef FORWARD
  const selector_hub_ops* saved = selector_hub;
  Call_log() {
    Log().clear();
    selector_hub = &table;
  }
  ~Call_log() { selector_hub = saved; }
};

std::vector<std::string> Items(const juce::ComboBox& combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo.getNumItems(); ++i) {
    EXPECT_EQ(combo.getItemId(i), i + 1) << "item " << i;
    items.push_back(combo.getItemText(i).toStdString());
  }
  return items;
}

// One instance with a hub whose selector controls exist, as the synthesizer pages would build them.
struct Selectors : Hub_test {
  juce::ComboBox ed_category, ed_name, synthe, bank, category, name;
  juce::Slider ed_PC, MSB, LSB, PC;
  juce::Slider octaves{juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox};

  void SetUp() override {
    Hub_test::SetUp();
    if (HasFatalFailure()) return;
    Com& c = *hub;
    for (juce::Slider* s : {&ed_PC, &PC}) s->setRange(1, 128, 1);
    for (juce::Slider* s : {&MSB, &LSB}) s->setRange(0, 127, 1);
    octaves.setRange(0, 10, 1);
    octaves.setMinAndMaxValues(p->tunplot->o_min, p->tunplot->o_max, juce::dontSendNotification);
    c.EdSyn_choix_category = &ed_category;
    c.EdSyn_choix_name = &ed_name;
    c.EdSyn_choix_PC = &ed_PC;
    c.Midi_choix_synthe = &synthe;
    c.Midi_choix_bank = &bank;
    c.Midi_choix_category = &category;
    c.Midi_choix_name = &name;
    c.Midi_choix_MSB = &MSB;
    c.Midi_choix_LSB = &LSB;
    c.Midi_choix_PC = &PC;
    c.Tunplot_o_min = &octaves;
  }
  std::vector<juce::Component*> midi_selection() { return {&bank, &category, &name, &MSB, &LSB, &PC}; }
};

}  // namespace

TEST_F(Selectors, HubInstallsThePluginTable) {
  EXPECT_EQ(selector_hub, &selector_hub_plugin);
  EXPECT_EQ(p->edsyn->p_com, hub.get());
  EXPECT_EQ(p->midi->p_com, hub.get());
}

TEST_F(Selectors, InternalChoiceRefreshesCategoryNameProgramThenTheViews) {
  Call_log calls;
  EdSyn& e = *p->edsyn;
  int notified = 0;
  ed_name.onChange = [&] { ++notified; };
  e.choix_PC = 80;  // "Flute 79", as the program slider would store it
  e.af_choix_PC();
  EXPECT_EQ(Call_log::Log(), (std::vector<std::string>{"Met_a_jour_EdSyn_choix_category", "Met_a_jour_EdSyn_choix_name",
                                                       "range 4 8", "Met_a_jour_Tunplot_o_min"}));
  EXPECT_EQ(Items(ed_category), (std::vector<std::string>{"Flutes", "Synthetic", "Piano", "Bass"}));
  EXPECT_EQ(ed_category.getSelectedId(), 1);
  EXPECT_EQ(Items(ed_name), (std::vector<std::string>{"Flute", "Flute 79", "Flute 80"}));
  EXPECT_EQ(ed_name.getSelectedId(), 2);
  EXPECT_EQ(notified, 0) << "the combo's handler runs later, not inside the selector's cascade";
  EXPECT_EQ(octaves.getMinValue(), 4);
  EXPECT_EQ(octaves.getMaxValue(), 8);

  // The name combo's choice changes the program: the program slider follows.
  Call_log::Log().clear();
  e.choix_name = 0;
  e.af_choix_name();
  EXPECT_EQ(Call_log::Log(),
            (std::vector<std::string>{"Met_a_jour_EdSyn_choix_PC", "range 4 8", "Met_a_jour_Tunplot_o_min"}));
  EXPECT_EQ(ed_PC.getValue(), 74);

  // A new category: the name list is refilled and the program follows.
  Call_log::Log().clear();
  e.choix_category = 3;
  e.af_choix_category();
  EXPECT_EQ(Call_log::Log(), (std::vector<std::string>{"Met_a_jour_EdSyn_choix_name", "Met_a_jour_EdSyn_choix_PC",
                                                       "range 3 5", "Met_a_jour_Tunplot_o_min"}));
  EXPECT_EQ(Items(ed_name), (std::vector<std::string>{"Electr. Bass"}));
  EXPECT_EQ(ed_name.getSelectedId(), 1);
  EXPECT_EQ(ed_PC.getValue(), 34);
}

TEST_F(Selectors, CombosClampTheChoiceIntoTheirList) {
  struct Case {
    std::vector<std::string> list;
    int choice, clamped, selected_id;
  } cases[] = {
      {{"Flutes", "Synthetic", "Piano", "Bass"}, 2, 2, 3},
      {{"Flutes", "Synthetic", "Piano", "Bass"}, 9, 3, 4},
      {{"Flutes", "Synthetic", "Piano", "Bass"}, -2, 3, 4},  // compared as unsigned: past the end too
      {{}, 5, 0, 0},  // an empty list (the category "--" chosen before any instrument): no item to select
  };
  EdSyn& e = *p->edsyn;
  for (const Case& c : cases) {
    ed_category.addItem("stale", 7);
    e.Lcategory = c.list;
    e.choix_category = c.choice;
    hub->Met_a_jour_EdSyn_choix_category();
    EXPECT_EQ(e.choix_category, c.clamped) << c.choice;
    EXPECT_EQ(Items(ed_category), c.list) << c.choice;
    EXPECT_EQ(ed_category.getSelectedId(), c.selected_id) << c.choice;
  }
  p->midi->choix_synthe = 7;  // a stored choice this version does not know
  hub->Met_a_jour_Midi_choix_synthe();
  EXPECT_EQ(p->midi->choix_synthe, 3);
  EXPECT_EQ(Items(synthe), p->midi->L_synthe);
  EXPECT_EQ(synthe.getText(), "Roland Integra7");
}

TEST_F(Selectors, ExternalSynthesizerRefreshesBankCategoryNameThenNumbersAndNoneOnlyDisables) {
  Call_log calls;
  Midi& m = *p->midi;
  for (juce::Component* c : midi_selection()) c->setEnabled(false);
  m.choix_synthe = 3;
  m.af_choix_synthe();
  EXPECT_EQ(Call_log::Log(),
            (std::vector<std::string>{"enable", "Met_a_jour_Midi_choix_bank", "Met_a_jour_Midi_choix_category",
                                      "Met_a_jour_Midi_choix_name", "Met_a_jour_Midi_choix_MSB",
                                      "Met_a_jour_Midi_choix_LSB", "Met_a_jour_Midi_choix_PC"}));
  for (juce::Component* c : midi_selection()) EXPECT_TRUE(c->isEnabled());
  EXPECT_EQ(Items(bank), m.Lbank);
  EXPECT_EQ(bank.getNumItems(), 15);
  EXPECT_EQ(bank.getText(), "Super Natural");
  EXPECT_EQ(Items(category), m.Lcategory);
  EXPECT_EQ(category.getText(), "Ac.Piano");
  EXPECT_EQ(Items(name), m.Lnames);
  EXPECT_EQ(name.getText(), "Full Grand 1");
  EXPECT_EQ(MSB.getValue(), 89);
  EXPECT_EQ(LSB.getValue(), 64);
  EXPECT_EQ(PC.getValue(), 1);
  // No octave range follows an external synthesizer's instrument.
  EXPECT_EQ(p->tunplot->o_min, 3);
  EXPECT_EQ(p->tunplot->o_max, 4);

  Call_log::Log().clear();
  m.choix_synthe = 0;
  m.af_choix_synthe();
  EXPECT_EQ(Call_log::Log(), (std::vector<std::string>{"disable"}));
  for (juce::Component* c : midi_selection()) EXPECT_FALSE(c->isEnabled());
  EXPECT_TRUE(synthe.isEnabled()) << "the synthesizer combo stays usable";
  EXPECT_EQ(bank.getNumItems(), 15) << "nothing else is refreshed";
  EXPECT_EQ(name.getText(), "Full Grand 1");
}

// The two thumbs move together: set one after the other, the lower one could not pass the old upper one
// (2..3 to 4..8) nor the upper one the old lower one (6..9 to 3..5).
TEST_F(Selectors, OctaveThumbsReachAnyNewRange) {
  struct Case {
    int from_min, from_max, program, o_min, o_max;
  } cases[] = {{2, 3, 74, 4, 8}, {6, 9, 34, 3, 5}, {3, 4, 9, 2, 9}};
  EdSyn& e = *p->edsyn;
  for (const Case& c : cases) {
    octaves.setMinAndMaxValues(c.from_min, c.from_max, juce::dontSendNotification);
    e.choix_PC = c.program;
    e.af_choix_PC();
    EXPECT_EQ(octaves.getMinValue(), c.o_min) << c.program;
    EXPECT_EQ(octaves.getMaxValue(), c.o_max) << c.program;
  }
}

// Host automation and restored states choose instruments with no editor open: the table is there from
// the plug-in's load, and both views take the family's range and are marked for repaint.
TEST(SelectorHubWithoutEditor, InstrumentFamilySetsBothViewsRange) {
  juce::ScopedJuceInitialiser_GUI runtime;
  Processor p;
  ASSERT_EQ(selector_hub, &selector_hub_plugin) << "an instance installs the plug-in's table";
  ASSERT_EQ(p.p_com, nullptr);
  struct Case {
    int program, o_min, o_max;
  } cases[] = {{34, 3, 5}, {1, 2, 8}, {9, 2, 9}, {74, 4, 8}, {121, 2, 9}};
  for (const Case& c : cases) {
    p.tunplot->changed = 0;
    p.netplot->changed = 0;
    p.edsyn->choix_PC = c.program;
    p.edsyn->af_choix_PC();
    EXPECT_EQ(p.tunplot->o_min, c.o_min) << c.program;
    EXPECT_EQ(p.tunplot->o_max, c.o_max) << c.program;
    EXPECT_EQ(p.tunplot->changed, 1) << c.program;
    EXPECT_EQ(p.netplot->o_min, c.o_min) << c.program;
    EXPECT_EQ(p.netplot->o_max, c.o_max) << c.program;
    EXPECT_EQ(p.netplot->changed, 1) << c.program;
  }
  // A program with no row leaves everything as it was.
  p.tunplot->changed = 0;
  p.edsyn->choix_PC = 2;
  p.edsyn->af_choix_PC();
  EXPECT_EQ(p.tunplot->o_min, 2);
  EXPECT_EQ(p.tunplot->changed, 0);
}

// The engine logs "log open" when it loads its bank and "log closed" when it unloads it.
TEST(SelectorHubBank, TwoInstancesLoadTheBankOnce) {
  juce::ScopedJuceInitialiser_GUI runtime;
  ASSERT_TRUE(L_processors.empty()) << "a previous test left an instance alive";
  ASSERT_EQ(N_plugins, 0);
  TempDir resources, user;
  user.write("Tandrel-Synth/log2", "");
  appdata_setdirs(resources.str().c_str(), user.str().c_str());  // no bank: the count is what matters
  auto count = [&](const std::string& line) {
    std::istringstream log(user.read("Tandrel-Synth/log2"));
    int n = 0;
    for (std::string l; std::getline(log, l);) n += l == line;
    return n;
  };
  testing::internal::CaptureStderr();  // the missing bank's report
  auto a = std::make_unique<Processor>();
  auto b = std::make_unique<Processor>();
  EXPECT_EQ(N_plugins, 2);
  EXPECT_EQ(count("log open"), 1);
  b.reset();
  EXPECT_EQ(N_plugins, 1);
  EXPECT_EQ(count("log closed"), 0) << "the survivor keeps the bank";
  a.reset();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(N_plugins, 0);
  EXPECT_EQ(count("log open"), 1);
  EXPECT_EQ(count("log closed"), 1);
  appdata_setdirs(nullptr, nullptr);
}
