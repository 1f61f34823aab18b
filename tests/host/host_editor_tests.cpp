// The built bundles' editors, opened in a window as a host shows them and drawn by the X server.
#include <gtest/gtest.h>

#include "host_editor.h"
#include "host_fixture.h"

namespace {

class Host_editor : public Editor_case {};

TEST_P(Host_editor, OpensAtFullSizeAndDraws) {
  const auto& c = GetParam();
  auto p = load_plugin(c);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->hasEditor());
  Editor_window window(*p, c);
  ASSERT_NE(window.editor(), nullptr);
  EXPECT_EQ(window.editor()->getWidth(), 1024);
  EXPECT_EQ(window.editor()->getHeight(), 790);
  const auto png = host_output_folder().getChildFile("editor_" + juce::String(c.label()) + ".png");
  EXPECT_TRUE(window.picture(png)) << "the editor did not draw: " << png.getFullPathName();
}

// The calibration's four controllers (bend range), as the host receives them.
int calibration(const std::vector<juce::MidiMessage>& out) {
  int n = 0;
  for (const auto& m : out)
    if (m.isController()) {
      const int k = m.getControllerNumber();
      n += k == 101 || k == 100 || k == 6 || k == 38;
    }
  return n;
}

// The MIDI-effect edition sets the external synthesizer's bend range on its editor's twentieth tick (2 s),
// once: four controllers on each of the 16 channels.
TEST_P(Host_editor, DovoZOCalibratesTheBendRangeOnceWhileItsEditorIsOpen) {
  const auto& c = GetParam();
  if (juce::String(c.bundle->edition) != "Lirvane_DovoZO") GTEST_SKIP() << "the DovoZO edition only";
  auto p = load_plugin(c);
  ASSERT_NE(p, nullptr);
  p->prepareToPlay(48000.0, 512);
  Editor_window window(*p, c);
  ASSERT_NE(window.editor(), nullptr);
  int sent = calibration(run_for(*p, 3000));
  for (int extra = 0; extra < 6 && sent == 0; ++extra) sent += calibration(run_for(*p, 500));  // a busy machine
  EXPECT_EQ(sent, 64);
  EXPECT_EQ(calibration(run_for(*p, 1500)), 0) << "once";
  p->releaseResources();
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_editor, testing::ValuesIn(all_host_cases()),
                         [](const testing::TestParamInfo<Host_case>& i) { return i.param.label(); });

}  // namespace
