// The tuning engine's editing operations inside the plug-in (the DovoZO edition): the hub's controls and
// views they set, the guards' view of the edition and of the entered access code, the alert's answer map,
// and a chord change that moves another instance's note.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <thread>

#include "../tuning/alert_recorder.h"
#include "hub_fixture.h"
#include "notes_fixture.h"
#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/alert_box.h"
#include "gui/com.h"
#include "gui/page_base.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "processor/note_messages.h"
#include "processor/pitch.h"
#include "synth/edsyn.h"
#include "synth/midi.h"

namespace {
// One instance with a hub whose temperament controls and tab bars exist, as the pages would build them.
struct Panel : Hub_test {
  Alert_recorder alerts;
  juce::TextButton center, edit_toggle, adjust, replace, remove, duplicate, edit_forest, staff, forest;
  std::array<juce::TextButton, 6> shifts;
  juce::ComboBox N_keys;
  juce::TextEditor name;
  std::array<juce::Slider, 5> exponents;
  juce::Slider N_res, width_forest;
  juce::TabbedButtonBar* root_bar_ = nullptr;
  juce::TabbedButtonBar* temperament_bar_ = nullptr;

  void SetUp() override {
    Hub_test::SetUp();
    if (HasFatalFailure()) return;
    Com& c = *hub;
    // The root page's bar and that of the temperament pages (page 1, the root's first tab). First: the
    // tree they replace takes the hub members of its pages' controls with it.
    juce::TabbedComponent* root_tabs = c.page[0]->Make_tabs();
    root_tabs->addTab("1", juce::Colours::grey, new Page_base(&c, 1, "Page_QV_1"), true);
    juce::TabbedComponent* temperament_tabs = c.page[1]->Make_tabs();
    for (const char* tab : {"2", "3", "4", "5"}) root_tabs->addTab(tab, juce::Colours::grey, new juce::Component, true);
    for (const char* tab : {"1", "2", "3", "4", "5"})
      temperament_tabs->addTab(tab, juce::Colours::grey, new juce::Component, true);
    root_bar_ = &root_tabs->getTabbedButtonBar();
    temperament_bar_ = &temperament_tabs->getTabbedButtonBar();
    c.Center_Temperament_button = &center;
    c.Tuning_Edit_Temperament = &edit_toggle;
    c.Adjust_key_min_button = &adjust;
    c.Replace_key_button = &replace;
    c.Remove_temperament_button = &remove;
    c.Duplicate_temperament_button = &duplicate;
    c.Tunplot_edit_forest = &edit_forest;
    c.Tunplot_opt_staff = &staff;
    c.Netplot_opt_forest = &forest;
    for (std::size_t i = 0; i < 6; i++) c.Temperament_shift_button[i] = &shifts[i];
    c.Tuning_N_keys = &N_keys;
    c.Tuning_name_temper = &name;
    juce::Slider** exponent_members[5] = {&c.Tuning_E_n3, &c.Tuning_E_n5, &c.Tuning_E_n7, &c.Tuning_E_n11,
                                          &c.Tuning_E_n13};
    for (std::size_t i = 0; i < 5; i++) {
      exponents[i].setRange(-10, 10, 1);
      *exponent_members[i] = &exponents[i];
    }
    c.Tuning_N_res = &N_res;
    width_forest.setRange(1, 10, 1);
    c.Tunplot_width_forest = &width_forest;
  }
  juce::TabbedButtonBar& root_bar() { return *root_bar_; }
  juce::TabbedButtonBar& temperament_bar() { return *temperament_bar_; }
  std::vector<juce::Component*> editing_controls() {
    std::vector<juce::Component*> v{&name, &replace, &N_res, &remove, &duplicate};
    for (auto& s : exponents) v.push_back(&s);
    return v;
  }
};
}  // namespace

TEST(AlertAnswer, JuceButtonsMapToTheirOrderOnScreen) {
  struct Case {
    int juce_result, index;
  } cases[] = {{1, 0}, {2, 1}, {0, 2}, {3, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(Alert_button_index(c.juce_result), c.index) << c.juce_result;
}

TEST_F(Panel, HubPointersLiveWithTheHub) {
  EXPECT_EQ(p->tuning->p_com, hub.get());
  EXPECT_EQ(p->lattice->p_com, hub.get());
  EXPECT_EQ(p->manager->p_com, hub.get());
  EXPECT_EQ(p->edsyn->p_com, hub.get());
  EXPECT_EQ(p->midi->p_com, hub.get());
  EXPECT_EQ(tuning_panel, &tuning_panel_plugin);
  hub.reset();
  EXPECT_EQ(p->tuning->p_com, nullptr);
  EXPECT_EQ(p->lattice->p_com, nullptr);
  EXPECT_EQ(p->manager->p_com, nullptr);
  EXPECT_EQ(p->edsyn->p_com, nullptr);
  EXPECT_EQ(p->midi->p_com, nullptr);
  // Without a hub the selection touches no control.
  center.setEnabled(false);
  p->tuning->temperament = 2;
  p->tuning->af_temperament();
  EXPECT_FALSE(center.isEnabled());
}

TEST_F(Panel, SelectionAndEditSwitchSetControlsAndViews) {
  Tuning& t = *p->tuning;
  Tunplot& tp = *p->tunplot;
  Netplot& np = *p->netplot;
  tp.edit_forest = 1;
  tp.opt_staff = 1;
  edit_forest.setToggleState(true, juce::dontSendNotification);
  staff.setToggleState(true, juce::dontSendNotification);
  t.temperament = 4;
  t.Edit_Temperament = 1;
  p->manager->changed = 0;
  t.af_temperament();

  EXPECT_TRUE(center.isEnabled());
  EXPECT_TRUE(edit_toggle.isEnabled());
  EXPECT_TRUE(edit_toggle.getToggleState());
  for (auto& b : shifts) EXPECT_TRUE(b.isEnabled());
  EXPECT_FALSE(N_keys.isEnabled());
  EXPECT_FALSE(adjust.isEnabled());
  for (juce::Component* c : editing_controls()) EXPECT_TRUE(c->isEnabled());
  EXPECT_EQ(tp.edit_forest, 0);
  EXPECT_FALSE(edit_forest.getToggleState());
  EXPECT_EQ(tp.opt_staff, 0);
  EXPECT_FALSE(staff.getToggleState());
  EXPECT_GE(tp.width_forest, 2);
  EXPECT_EQ(width_forest.getValue(), tp.width_forest);
  EXPECT_EQ(np.opt_forest, 1);
  EXPECT_TRUE(forest.getToggleState());
  EXPECT_EQ(t.name_temper, "Zarlino");
  EXPECT_EQ(name.getText(), "Zarlino");
  EXPECT_EQ(p->manager->changed, 1);

  // "Adaptative" while editing: the switch goes off, and so do the editing controls and the forests.
  t.temperament = 0;
  t.af_temperament();
  EXPECT_EQ(t.Edit_Temperament, 0);
  EXPECT_FALSE(edit_toggle.getToggleState());
  EXPECT_FALSE(edit_toggle.isEnabled());
  EXPECT_FALSE(center.isEnabled());
  for (auto& b : shifts) EXPECT_FALSE(b.isEnabled());
  EXPECT_TRUE(N_keys.isEnabled());
  EXPECT_TRUE(adjust.isEnabled());
  for (juce::Component* c : editing_controls()) EXPECT_FALSE(c->isEnabled());
  EXPECT_EQ(tp.width_forest, 1);
  EXPECT_EQ(width_forest.getValue(), 1.0);
  EXPECT_EQ(np.opt_forest, 0);
  EXPECT_FALSE(forest.getToggleState());
}

TEST_F(Panel, EditedPositionReachesTheSlidersAndTheReplaceButton) {
  Tuning& t = *p->tuning;
  t.temperament = 1;
  t.Edit_Temperament = 1;
  t.E_n = {0, -1, 1};  // 5/3 picked on a display
  t.Set_E_n();
  EXPECT_EQ(exponents[0].getValue(), -1.0);
  EXPECT_EQ(exponents[1].getValue(), 1.0);
  EXPECT_EQ(exponents[2].getValue(), 0.0);
  EXPECT_EQ(replace.getButtonText(), "A | Bb");
  t.E_n3 = 1;
  t.E_n5 = 0;
  t.af_E();
  EXPECT_EQ(replace.getButtonText(), "already");
}

TEST_F(Panel, GuardsKnowTheEditionAndTheEnteredCode) {
  ASSERT_TRUE(p->Is_DovoZO());
  Tuning& t = *p->tuning;
  root_bar().setCurrentTabIndex(1);
  t.af_Tab_Midi();
  EXPECT_TRUE(alerts.shown().empty());
  EXPECT_EQ(root_bar().getCurrentTabIndex(), 1);

  root_bar().setCurrentTabIndex(2);
  t.af_Tab_Audio();
  ASSERT_EQ(alerts.shown().size(), 1u);
  EXPECT_EQ(alerts.shown()[0].message, "'Audio' is reserved for the plugins Rezizire or Synth");
  EXPECT_EQ(root_bar().getCurrentTabIndex(), 0);

  // An empty entry opens nothing, whatever code the build has.
  p->manager->password = "";
  root_bar().setCurrentTabIndex(2);
  t.af_Tab_Audio();
  EXPECT_EQ(root_bar().getCurrentTabIndex(), 0);
  // With a code, the entered code opens it.
  t.access_code = "qzx";
  p->manager->password = "qzx";
  root_bar().setCurrentTabIndex(2);
  t.af_Tab_Audio();
  EXPECT_EQ(root_bar().getCurrentTabIndex(), 2);

  temperament_bar().setCurrentTabIndex(4);
  t.temperament = 0;
  t.af_Tab_Edit();
  EXPECT_EQ(temperament_bar().getCurrentTabIndex(), 0);
  EXPECT_EQ(root_bar().getCurrentTabIndex(), 2);
}

// B's note moved by A's chord change is ended by B's output; A starts the new key, and nothing is left
// sounding when both let go.
TEST_F(Panel, ChordChangeEndsAnotherInstancesNoteThroughIt) {
  auto b = std::make_unique<Processor>();
  b->prepareToPlay(48000.0, 64);
  p->prepareToPlay(48000.0, 64);
  block(*b, {{0x90, 60, 100}});
  {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    ASSERT_EQ(lirvane1->L_notes.size(), 1u);
    p->lattice->L_notes = lirvane1->L_notes;  // what A's next GUI tick copies
  }
  Tuning& t = *p->tuning;
  t.ch_in = 0;
  t.shift_key_min = t.shift_key_max = 2;
  t.Change_chord();
  {
    std::lock_guard<std::mutex> lock(t.mtx_L_midi);
    EXPECT_EQ(t.L_midi, (Messages{{0x90, 62, 100}}));
  }
  {
    std::lock_guard<std::mutex> lock(b->manager->mtx_L_midi);
    EXPECT_EQ(b->manager->L_midi, (Messages{{0x90, 60, 48, release_mark}, {0xB0, 2, 0}}));
  }
  const Messages out_b = block(*b, {});
  const Messages out_a = block(*p, {});
  bool b_ended = false, a_started = false;
  for (const Bytes& m : out_b) b_ended |= (m[0] & 0xF0) == 0x80 && m[1] == 60;
  for (const Bytes& m : out_a) a_started |= (m[0] & 0xF0) == 0x90 && m[1] == 62 && m[2] > 0;
  EXPECT_TRUE(b_ended);
  EXPECT_TRUE(a_started);
  {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    ASSERT_EQ(lirvane1->L_notes.size(), 1u);
    EXPECT_EQ(lirvane1->L_notes[0].key_in, 62);
    EXPECT_EQ(lirvane1->L_notes[0].owner, p->owner_id);
  }
  block(*p, {{0x80, 62, 0}});
  std::lock_guard<std::mutex> lock(mtx_lirvane);
  EXPECT_TRUE(lirvane1->L_notes.empty());
}

// The tuning's own note is ended on its own list, before the new key starts.
// Its own note too is ended through the release, which the hold does not keep sounding.
TEST_F(Panel, ChordChangeEndsItsOwnNoteEvenUnderHold) {
  p->prepareToPlay(48000.0, 64);
  block(*p, {{0x91, 64, 90}});
  {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    p->lattice->L_notes = lirvane1->L_notes;
  }
  p->tuning1->hold = 1;
  Tuning& t = *p->tuning;
  t.ch_in = 1;
  t.shift_key_min = t.shift_key_max = -2;
  t.Change_chord();
  EXPECT_EQ(p->manager->L_midi, (Messages{{0x91, 64, 48, release_mark}, {0xB1, 2, 0}}));
  EXPECT_EQ(t.L_midi, (Messages{{0x91, 62, 90}}));
  block(*p, {});
  std::lock_guard<std::mutex> lock(mtx_lirvane);
  ASSERT_EQ(lirvane1->L_notes.size(), 1u);
  EXPECT_EQ(lirvane1->L_notes[0].key_in, 62);
}

// Refused on the audio side; from the audio thread its line goes through the instance's trace queue.
TEST_F(Panel, ChordChangeRefusedOnTheAudioSideWithoutBlocking) {
  std::thread audio([this] { p->tuning1->Change_chord(); });
  audio.join();
  std::ostringstream out, err;
  p->trace_queue.Print_pending(out, err);
  EXPECT_EQ(out.str(),
            "Error,  Tuning::Change_chord() is not supposed to be used by the processor (too slow). We return.\n");
  EXPECT_TRUE(p->tuning1->L_midi.empty());
}
