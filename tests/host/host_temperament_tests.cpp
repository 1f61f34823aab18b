// The temperament combo of the built DovoZO bundles worked through the X server as a user would: the
// Pythagorean temperament chosen there tunes the next note by its fraction.
#include <gtest/gtest.h>

#include "host_editor.h"
#include "host_fixture.h"
#include "support/temperament_combo_place.h"

namespace {

class Host_temperament : public Editor_case {
 protected:
  void SetUp() override {
    Editor_case::SetUp();
    if (IsSkipped()) return;
    if (juce::String(GetParam().bundle->edition) != "Lirvane_DovoZO") GTEST_SKIP() << "the DovoZO edition only";
  }
};

// The bend sent before the note-on of `key` on its channel, or -1.
int Bend_before(const juce::MidiBuffer& out, int key) {
  int bend = -1;
  for (const auto meta : out) {
    const auto m = meta.getMessage();
    if (m.isPitchWheel()) bend = m.getPitchWheelValue();
    if (m.isNoteOn() && m.getNoteNumber() == key) return bend;
  }
  return -1;
}

TEST_P(Host_temperament, PythagoreChosenOnTheComboTunesTheThird) {
  const auto& c = GetParam();
  auto p = load_plugin(c);
  ASSERT_NE(p, nullptr);
  p->prepareToPlay(48000.0, 512);
  Editor_window window(*p, c, Clicking_place(c));
  ASSERT_NE(window.editor(), nullptr);
  const auto folder = host_output_folder();
  ASSERT_TRUE(window.picture(folder.getChildFile("temperament_" + juce::String(c.label()) + ".png")));
  // Clicks only: the keyboard goes wherever the pointer is, and other cases may run beside this one. A
  // click of a case in another process may still close the popup before its entry is clicked: then again.
  const int x = Temperament_combo_x + Temperament_combo_width / 2;
  int bend = -1;
  for (int attempt = 0; attempt < 3 && bend != 8512; ++attempt) {
    {
      Click_sequence turn;
      window.click(x, Temperament_combo_y + Temperament_combo_height / 2);
      run_for(*p, 300);
      window.picture(folder.getChildFile("temperament_popup_" + juce::String(c.label()) + ".png"));
      window.click(x, Temperament_combo_y + Temperament_popup_first_item + 7 * Temperament_popup_item_height);
    }
    run_for(*p, 500);  // the heartbeat pushes the choice ("Pythagore") to the audio side
    juce::MidiBuffer in, off;
    in.addEvent(juce::MidiMessage::noteOn(1, 64, juce::uint8(100)), 0);
    bend = Bend_before(run_block(*p, in, 512), 64);
    off.addEvent(juce::MidiMessage::noteOff(1, 64), 0);
    run_block(*p, off, 512);
  }
  EXPECT_EQ(bend, 8512) << "81/64";
  p->releaseResources();
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_temperament, testing::ValuesIn(all_host_cases()),
                         [](const testing::TestParamInfo<Host_case>& i) { return i.param.label(); });

}  // namespace
