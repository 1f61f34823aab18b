// "Help" of the built bundles as a host shows them: clicked where the musician clicks it, it opens the
// user's guide that the build put into the bundle (or the build's own address), through the desktop's
// opener, which a script stands in for here and notes what it was asked to open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "host_editor.h"
#include "host_fixture.h"

namespace {

class Host_help : public Editor_case {};

// xdg-open on the search path in front of the desktop's own, for this process and the shells it starts.
class Opener_stand_in {
 public:
  explicit Opener_stand_in(const juce::File& folder) : folder(folder), saved_path(std::getenv("PATH")) {
    folder.deleteRecursively();
    folder.createDirectory();
    const juce::File script = folder.getChildFile("xdg-open");
    script.replaceWithText("#!/bin/sh\nprintf '%s' \"$1\" > '" + opened().getFullPathName() + "'\n", false, false, "\n");
    script.setExecutePermission(true);
    setenv("PATH", (folder.getFullPathName() + ":" + saved_path).toRawUTF8(), 1);
  }
  ~Opener_stand_in() { setenv("PATH", saved_path.toRawUTF8(), 1); }
  juce::File opened() const { return folder.getChildFile("opened"); }

 private:
  juce::File folder;
  juce::String saved_path;
};

juce::File Guide_of(const Host_case& c) {
  if (c.format == Host_format::vst3) return juce::File(c.bundle->vst3).getChildFile("Contents/Resources/guide.html");
  return juce::File(c.bundle->lv2).getChildFile("guide.html");
}

TEST_P(Host_help, HelpOpensTheGuideOfTheBundle) {
  const auto& c = GetParam();
  const juce::File guide = Guide_of(c);
  ASSERT_TRUE(guide.existsAsFile()) << guide.getFullPathName();
  EXPECT_TRUE(guide.loadFileAsString().contains("<title>Lirvane: a guide for musicians</title>"));

  Opener_stand_in opener(host_output_folder().getChildFile("help_" + juce::String(c.label())));
  auto p = load_plugin(c);
  ASSERT_NE(p, nullptr);
  p->prepareToPlay(48000.0, 512);
  {
    Editor_window window(*p, c, Clicking_place(c));
    ASSERT_TRUE(window.picture(host_output_folder().getChildFile("help_" + juce::String(c.label()) + ".png")));
    window.click(12 + 32, 10 + 10);  // the middle of "Help"
    for (int i = 0; i < 50 && !opener.opened().existsAsFile(); ++i) run_for(*p, 100);
  }
  p->releaseResources();
  ASSERT_TRUE(opener.opened().existsAsFile()) << "nothing was opened";
  const juce::String address = opener.opened().loadFileAsString();
  const juce::String build_address(LIRVANE_HELP_URL);
  if (build_address.isNotEmpty())
    EXPECT_EQ(address, build_address);
  else
    EXPECT_EQ(juce::URL(address).getLocalFile(), guide) << address;
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_help, testing::ValuesIn(all_host_cases()),
                         [](const testing::TestParamInfo<Host_case>& i) { return i.param.label(); });

}  // namespace
