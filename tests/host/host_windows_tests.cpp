// The floating windows of a hosted editor: the pitch view moved out of the root page by its button is a
// window of its own on the X server, and goes when the host closes the editor.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host_editor.h"
#include "host_fixture.h"

namespace {

// Whether the X server has a window of that exact name.
bool Window_named(const char* name) {
  const juce::String cmd = juce::String("xdotool search --name '^") + name + "$' > /dev/null 2>&1";
  return std::system(cmd.toRawUTF8()) == 0;
}

class Host_windows : public Editor_case {
 protected:
  void SetUp() override {
    Editor_case::SetUp();
    if (IsSkipped()) return;
    if (juce::String(GetParam().bundle->edition) != "Lirvane_Synth") GTEST_SKIP() << "the Synth edition only";
  }
};

TEST_P(Host_windows, ExternalTunplotIsAWindowThatGoesWithTheEditor) {
  const auto& c = GetParam();
  auto p = load_plugin(c);
  ASSERT_NE(p, nullptr);
  p->prepareToPlay(48000.0, 512);
  {
    Editor_window window(*p, c, 8);  // it clicks: a place of its own
    ASSERT_NE(window.editor(), nullptr);
    ASSERT_TRUE(window.picture(host_output_folder().getChildFile("windows_" + juce::String(c.label()) + ".png")));
    EXPECT_FALSE(Window_named("Tunplot")) << "inside the root page, the view is no window of its own";
    window.click(12 + 44, 40 + 10);  // "External Tunplot"
    bool shown = false;
    for (int i = 0; i < 40 && !shown; ++i) {
      run_for(*p, 100);
      shown = Window_named("Tunplot");
    }
    EXPECT_TRUE(shown);
  }
  run_for(*p, 300);
  EXPECT_FALSE(Window_named("Tunplot")) << "the window went with the editor";
  p->releaseResources();
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_windows, testing::ValuesIn(all_host_cases()),
                         [](const testing::TestParamInfo<Host_case>& i) { return i.param.label(); });

}  // namespace
