// The floating windows of a hosted editor: the pitch view moved out of the root page by its button is a
// window of its own on the X server, opens at the rectangle saved for it, and goes when the host closes the
// editor; the editor itself leaves that rectangle as it was.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "host_editor.h"
#include "host_fixture.h"

namespace {

// Whether the X server has a window of that exact name.
bool Window_named(const char* name) {
  const juce::String cmd = juce::String("xdotool search --name '^") + name + "$' > /dev/null 2>&1";
  return std::system(cmd.toRawUTF8()) == 0;
}

// The X server's geometry of the window of that exact name (x, y, width, height); zeros without one.
std::array<int, 4> Window_geometry(const char* name) {
  juce::ChildProcess search;
  std::array<int, 4> g{};
  if (!search.start(juce::StringArray{"xdotool", "search", "--name", juce::String("^") + name + "$", "getwindowgeometry",
                                      "--shell"}))
    return g;
  const auto lines = juce::StringArray::fromLines(search.readAllProcessOutput());
  const char* keys[4] = {"X=", "Y=", "WIDTH=", "HEIGHT="};
  for (const auto& line : lines)
    for (int i = 0; i < 4; ++i)
      if (line.startsWith(keys[i])) g[std::size_t(i)] = line.fromFirstOccurrenceOf("=", false, false).getIntValue();
  return g;
}

constexpr const char* tunplot_keys[4] = {"Tunplot_Dessin_cx", "Tunplot_Dessin_cy", "Tunplot_Dessin_wx",
                                         "Tunplot_Dessin_wy"};
constexpr std::array<int, 4> saved_rectangle{300, 200, 700, 500};

std::array<int, 4> Saved_tunplot_rectangle(juce::AudioPluginInstance& p, Host_format format) {
  std::array<int, 4> r{};
  if (const auto own = plugin_own_state(p, format))
    for (std::size_t i = 0; i < 4; ++i) r[i] = own->getIntAttribute(tunplot_keys[i], -1);
  return r;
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

TEST_P(Host_windows, ExternalTunplotOpensAtItsSavedRectangleWhichTheEditorLeavesAlone) {
  const auto& c = GetParam();
  auto p = load_plugin(c);
  ASSERT_NE(p, nullptr);
  p->prepareToPlay(48000.0, 512);
  auto own = plugin_own_state(*p, c.format);
  ASSERT_NE(own, nullptr);
  for (std::size_t i = 0; i < 4; ++i) own->setAttribute(tunplot_keys[i], saved_rectangle[i]);
  ASSERT_TRUE(load_own_state(*p, c.format, *own));
  {
    Editor_window window(*p, c, 8);
    ASSERT_NE(window.editor(), nullptr);
    ASSERT_TRUE(window.picture(host_output_folder().getChildFile("windows_saved_" + juce::String(c.label()) + ".png")));
    EXPECT_EQ(Saved_tunplot_rectangle(*p, c.format), saved_rectangle) << "the internal view stores nothing";
    window.click(12 + 44, 40 + 10);  // "External Tunplot"
    std::array<int, 4> shown{};
    for (int i = 0; i < 40 && shown[2] == 0; ++i) {
      run_for(*p, 100);
      shown = Window_geometry("Tunplot");
    }
    EXPECT_EQ(shown, saved_rectangle);
  }
  run_for(*p, 300);
  EXPECT_EQ(Saved_tunplot_rectangle(*p, c.format), saved_rectangle);
  p->releaseResources();
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_windows, testing::ValuesIn(all_host_cases()),
                         [](const testing::TestParamInfo<Host_case>& i) { return i.param.label(); });

}  // namespace
