// The chord list through the built DovoZO bundles with their editor on screen: a triad recorded with the
// page's "record" button, ended, and played again with "play" leaves with the same keys and bends.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "host_editor.h"
#include "host_fixture.h"
#include "support/chord_page_places.h"

namespace {

void Click(Editor_window& window, const Editor_place& place) { window.click(place.centre_x(), place.centre_y()); }

// Pairs each note-on with the last bend sent before it on its channel, or -1 if this batch held
// none. The bends start empty at each call, so one sent in an earlier batch does not count. A
// multiset ignores the order of the notes but keeps equal pairs apart.
std::multiset<std::pair<int, int>> Keys_and_bends(const std::vector<juce::MidiMessage>& out) {
  std::map<int, int> bend;
  std::multiset<std::pair<int, int>> notes;
  for (const auto& m : out) {
    if (m.isPitchWheel()) bend[m.getChannel()] = m.getPitchWheelValue();
    if (m.isNoteOn()) notes.insert({m.getNoteNumber(), bend.count(m.getChannel()) ? bend[m.getChannel()] : -1});
  }
  return notes;
}

// Sends the messages one sample apart from position 0, so their order is fixed, and returns what
// leaves in that same block of 512 samples.
std::vector<juce::MidiMessage> Block(juce::AudioPluginInstance& p, std::initializer_list<juce::MidiMessage> in) {
  juce::MidiBuffer midi;
  int pos = 0;
  for (const auto& m : in) midi.addEvent(m, pos++);
  std::vector<juce::MidiMessage> out;
  for (const auto meta : run_block(p, midi, 512)) out.push_back(meta.getMessage());
  return out;
}

class Host_chords : public Editor_case {};

TEST_P(Host_chords, RecordedTriadPlaysAgainWithItsKeysAndBends) {
  const auto& c = GetParam();
  auto p = load_plugin(c);
  ASSERT_NE(p, nullptr);
  p->prepareToPlay(48000.0, 512);
  Editor_window window(*p, c, Clicking_place(c));
  ASSERT_NE(window.editor(), nullptr);
  ASSERT_TRUE(window.picture(host_output_folder().getChildFile("chords_" + juce::String(c.label()) + ".png")));

  // The live output is the reference: the replay has to match whatever keys and bends the plug-in
  // chose for the triad.
  const auto played = Keys_and_bends(Block(*p, {juce::MidiMessage::noteOn(1, 60, (juce::uint8)90),
                                                 juce::MidiMessage::noteOn(1, 64, (juce::uint8)90),
                                                 juce::MidiMessage::noteOn(1, 67, (juce::uint8)90)}));
  ASSERT_EQ(played.size(), 3u);
  run_for(*p, 1000);  // heartbeats copy the sounding notes to the panel's side, on a busy machine too
  Click(window, Chords_tab_place);
  // Recording starts while the three keys are still held, so the sounding notes are there to be
  // taken.
  Click(window, Record_chord_place);
  run_for(*p, 200);
  // Releasing the keys ends the chord, and the run after it lets the panel notice before play is
  // clicked.
  Block(*p, {juce::MidiMessage::noteOff(1, 60), juce::MidiMessage::noteOff(1, 64), juce::MidiMessage::noteOff(1, 67)});
  run_for(*p, 1000);

  Click(window, Play_chord_place);
  // The notes may leave in any block of this second, so the whole run is gathered before
  // comparing.
  EXPECT_EQ(Keys_and_bends(run_for(*p, 1000)), played);
  window.picture(host_output_folder().getChildFile("chords_played_" + juce::String(c.label()) + ".png"));
  p->releaseResources();
}

// Keeps the cases of one edition, whose editor has the chord page these clicks aim at.
std::vector<Host_case> dovozo_cases() {
  std::vector<Host_case> cases;
  for (const auto& c : all_host_cases())
    if (juce::String(c.bundle->edition) == "Lirvane_DovoZO") cases.push_back(c);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_chords, testing::ValuesIn(dovozo_cases()),
                         [](const testing::TestParamInfo<Host_case>& i) { return i.param.label(); });

}  // namespace
