// The chord list through the built DovoZO bundles with their editor on screen: a triad recorded with the
// page's "record" button, ended, and played again with "play" leaves with the same keys and bends.
#include <gtest/gtest.h>

#include <set>

#include "host_editor.h"
#include "host_fixture.h"

namespace {

// The host cannot reach the plug-in's own components (each bundle carries its own copy of the framework),
// so a control named by its component ID is found on screen through a copy of the tab bars on its way,
// built here with the same titles and bounds: the framework lays the copy out as it lays out the editor.
struct Tab_tree_copy {
  juce::Component editor, page_1, page_3, page_4;
  juce::TabbedComponent root{juce::TabbedButtonBar::TabsAtTop}, tabs_1{juce::TabbedButtonBar::TabsAtTop},
      tabs_3{juce::TabbedButtonBar::TabsAtTop};
  Tab_tree_copy() {
    editor.setBounds(0, 0, 1024, 790);
    Bar(editor, root, {0, 470, 1024, 320}, {"1 Temperaments", "2 Midi", "3 Audio", "8 For developpers"}, 0, page_1);
    Bar(page_1, tabs_1, {0, 10, 1024, 780}, {"1 Settings", "2 Chords", "3 Display settings", "5 Edit"}, 1, page_3);
    Bar(page_3, tabs_3, {0, 10, 1024, 780}, {"1 Save/Load", "2 Change chord"}, 0, page_4);
  }
  ~Tab_tree_copy() {
    // The pages belong to the copy, not to its bars.
    for (juce::TabbedComponent* t : {&tabs_3, &tabs_1, &root}) t->clearTabs();
  }
  static void Bar(juce::Component& page, juce::TabbedComponent& bar, juce::Rectangle<int> bounds,
                  std::initializer_list<const char*> titles, int shown, juce::Component& content) {
    page.addAndMakeVisible(bar);
    int i = 0;
    for (const char* t : titles) bar.addTab(t, juce::Colours::grey, i++ == shown ? &content : nullptr, false);
    bar.setBounds(bounds);
    bar.setCurrentTabIndex(shown);
  }
  // In the editor's coordinates: the centre of a tab of the chords' bar, and of a control of page 4 by the
  // bounds its page gives it.
  juce::Point<int> Chords_tab() {
    juce::Component* button = tabs_1.getTabbedButtonBar().getTabButton(1);
    return editor.getLocalPoint(button, button->getLocalBounds().getCentre());
  }
  juce::Point<int> Page_4(const juce::String& id) {
    const juce::Rectangle<int> bounds = id == "Record_chord_button" ? juce::Rectangle<int>{12, 10, 80, 20}
                                                                     : juce::Rectangle<int>{674, 10, 64, 20};  // play
    return editor.getLocalPoint(&page_4, bounds.getCentre());
  }
};

std::multiset<std::pair<int, int>> Keys_and_bends(const std::vector<juce::MidiMessage>& out) {
  std::map<int, int> bend;
  std::multiset<std::pair<int, int>> notes;
  for (const auto& m : out) {
    if (m.isPitchWheel()) bend[m.getChannel()] = m.getPitchWheelValue();
    if (m.isNoteOn()) notes.insert({m.getNoteNumber(), bend.count(m.getChannel()) ? bend[m.getChannel()] : -1});
  }
  return notes;
}

std::vector<juce::MidiMessage> Block(juce::AudioPluginInstance& p, std::initializer_list<juce::MidiMessage> in) {
  juce::MidiBuffer midi;
  int pos = 0;
  for (const auto& m : in) midi.addEvent(m, pos++);
  std::vector<juce::MidiMessage> out;
  for (const auto meta : run_block(p, midi, 512)) out.push_back(meta.getMessage());
  return out;
}

class Host_chords : public testing::TestWithParam<Host_case> {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  }
};

TEST_P(Host_chords, RecordedTriadPlaysAgainWithItsKeysAndBends) {
  const auto& c = GetParam();
  auto p = load_plugin(c);
  ASSERT_NE(p, nullptr);
  p->prepareToPlay(48000.0, 512);
  Editor_window window(*p, c);
  ASSERT_NE(window.editor(), nullptr);
  ASSERT_TRUE(window.picture(host_output_folder().getChildFile("chords_" + juce::String(c.label()) + ".png")));
  Tab_tree_copy tree;

  const auto played = Keys_and_bends(Block(*p, {juce::MidiMessage::noteOn(1, 60, (juce::uint8)90),
                                                 juce::MidiMessage::noteOn(1, 64, (juce::uint8)90),
                                                 juce::MidiMessage::noteOn(1, 67, (juce::uint8)90)}));
  ASSERT_EQ(played.size(), 3u);
  run_for(*p, 400);  // the heartbeat copies the sounding notes to the panel's side
  window.click(tree.Chords_tab().x, tree.Chords_tab().y);
  window.click(tree.Page_4("Record_chord_button").x, tree.Page_4("Record_chord_button").y);
  run_for(*p, 200);
  Block(*p, {juce::MidiMessage::noteOff(1, 60), juce::MidiMessage::noteOff(1, 64), juce::MidiMessage::noteOff(1, 67)});
  run_for(*p, 400);

  window.click(tree.Page_4("Play_chord_button").x, tree.Page_4("Play_chord_button").y);
  EXPECT_EQ(Keys_and_bends(run_for(*p, 400)), played);
  window.picture(host_output_folder().getChildFile("chords_played_" + juce::String(c.label()) + ".png"));
  p->releaseResources();
}

std::vector<Host_case> dovozo_cases() {
  std::vector<Host_case> cases;
  for (const auto& c : all_host_cases())
    if (juce::String(c.bundle->edition) == "Lirvane_DovoZO") cases.push_back(c);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_chords, testing::ValuesIn(dovozo_cases()),
                         [](const testing::TestParamInfo<Host_case>& i) { return i.param.label(); });

}  // namespace
