// The root page of the built bundles as a host shows it: each root tab clicked where the musician clicks
// it, the tab then current read from the screen, the developer access code typed in page 7's field, and
// "Reset all notes" clicked over a sounding chord.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

#include "gui/root_tabs.h"
#include "host_editor.h"
#include "host_fixture.h"

namespace {

class Host_root : public Editor_case {
 protected:
  void TearDown() override {
    window.reset();
    if (p) p->releaseResources();
    p.reset();
    one_at_a_time.reset();
  }
  // The bundle loaded, prepared and its editor shown and drawn. A refusal's alert stands in the middle of
  // the screen, over a clicking case's place: these cases take the click turn for their whole run.
  void Open() {
    one_at_a_time = std::make_unique<Click_sequence>();
    p = load_plugin(GetParam());
    ASSERT_NE(p, nullptr);
    p->prepareToPlay(48000.0, 512);
    window = std::make_unique<Editor_window>(*p, GetParam());
    ASSERT_NE(window->editor(), nullptr);
    ASSERT_TRUE(window->picture(host_output_folder().getChildFile("root_" + juce::String(GetParam().label()) + ".png")));
  }
  std::unique_ptr<Click_sequence> one_at_a_time;
  std::unique_ptr<juce::AudioPluginInstance> p;
  std::unique_ptr<Editor_window> window;
};

// The current tab's title is drawn in the bar's front colour (0xffb58900): the tab whose button holds most
// of it, or -1 when none does.
int Current_root_tab(const juce::File& png) {
  const juce::Image image = juce::ImageFileFormat::loadFrom(png);
  if (!image.isValid()) return -1;
  int best = -1, best_count = 0;
  for (int i = 0; i < 4; ++i) {
    int count = 0;
    for (int y = root_tab_centres[i][1] - 8; y <= root_tab_centres[i][1] + 8; ++y)
      for (int x = root_tab_centres[i][0] - 25; x <= root_tab_centres[i][0] + 25; ++x) {
        const juce::Colour c = image.getPixelAt(x, y);
        count += c.getRed() > 140 && c.getGreen() > 100 && c.getGreen() < 160 && c.getBlue() < 60;
      }
    if (count > best_count) best = i, best_count = count;
  }
  return best;
}

// Clicks the root tab `i` and tells which tab the screen then shows current; each step pictured.
int Click_root_tab(Editor_window& window, juce::AudioPluginInstance& p, const Host_case& c, int i) {
  window.click(root_tab_centres[i][0], root_tab_centres[i][1]);
  run_for(p, 300);
  const juce::File png =
      host_output_folder().getChildFile(juce::String::formatted("root_tab_%d_", i) + c.label() + ".png");
  EXPECT_TRUE(window.picture(png));
  return Current_root_tab(png);
}

// This process's windows that the X server shows (the editor's, and an alert once one stands).
int Shown_windows() {
  juce::ChildProcess search;
  if (!search.start(juce::StringArray{"xdotool", "search", "--onlyvisible", "--pid", juce::String(int(getpid()))}))
    return -1;
  return juce::StringArray::fromLines(search.readAllProcessOutput().trim()).size();
}

// Whether the pitch view edits the forest, by the plug-in's saved state; -1 without it.
int Forest_editing(juce::AudioPluginInstance& p, Host_format format) {
  const auto own = plugin_own_state(p, format);
  return own ? own->getIntAttribute("Tunplot_edit_forest", -1) : -1;
}

// The right click the musician gives the pitch view; returns forest editing after it.
int Right_click_pitch_view(Editor_window& window, juce::AudioPluginInstance& p, Host_format format) {
  window.click(pitch_view_point[0], pitch_view_point[1], 3);
  run_for(p, 300);
  return Forest_editing(p, format);
}

// A refused tab's alert is modal and stays up (nothing here answers it), so each case ends with its one
// refusal. Without the access code typed the developer tab never opens.
TEST_P(Host_root, TheEditionsTabOpensAndTheOthersFallsBack) {
  const auto& c = GetParam();
  const bool dovozo = juce::String(c.bundle->edition) == "Lirvane_DovoZO";
  const int own = dovozo ? 1 : 2, other = dovozo ? 2 : 1;
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Click_root_tab(*window, *p, c, own), own);
  EXPECT_EQ(Click_root_tab(*window, *p, c, 0), 0);
  EXPECT_EQ(Click_root_tab(*window, *p, c, other), 0) << "refused";
}

TEST_P(Host_root, TheDevelopersTabFallsBackWithAnAlertWithoutTheCode) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Right_click_pitch_view(*window, *p, GetParam().format), 0) << "no forest editing";
  const int windows = Shown_windows();
  testing::internal::CaptureStdout();
  EXPECT_EQ(Click_root_tab(*window, *p, GetParam(), 3), 0);
  const bool printed = juce::String(testing::internal::GetCapturedStdout()).contains("You are not allowed");
  // A box where X has a window manager to place it; on a server without one the refusal is printed instead.
  const bool box = Shown_windows() == windows + 1;
  EXPECT_TRUE(box != printed) << "the refusal's alert, once: box " << box << ", printed " << printed;
}

// The build's default code, typed where the musician types it, opens the developer tab and lets a right
// click on the pitch view switch forest editing on and off.
TEST_P(Host_root, TheDefaultCodeTypedOnPage7OpensTheDevelopersTabAndForestEditing) {
  const auto& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open());
  window->click(display_settings_tab_centre[0], display_settings_tab_centre[1]);
  run_for(*p, 300);
  window->type_at(password_field_centre[0], password_field_centre[1], "lrv");
  run_for(*p, 300);
  EXPECT_TRUE(window->picture(host_output_folder().getChildFile("code_typed_" + juce::String(c.label()) + ".png")));
  const int windows = Shown_windows();
  EXPECT_EQ(Click_root_tab(*window, *p, c, 3), 3);
  EXPECT_EQ(Shown_windows(), windows) << "no alert";
  EXPECT_EQ(Forest_editing(*p, c.format), 0);
  EXPECT_EQ(Right_click_pitch_view(*window, *p, c.format), 1);
  EXPECT_EQ(Right_click_pitch_view(*window, *p, c.format), 0);
}

// Inside the editor the pitch view carries no window buttons: the "Crunch" gauge at its top right, where they
// stood, shows only its own pixels: its outline (0xff859900), black inside, and its two threshold marks.
TEST_P(Host_root, TheCrunchGaugeIsNotCoveredByWindowButtons) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const juce::File png = host_output_folder().getChildFile("root_" + juce::String(GetParam().label()) + ".png");
  const juce::Image image = juce::ImageFileFormat::loadFrom(png);
  ASSERT_TRUE(image.isValid());
  int outline = 0, foreign = 0;
  for (int y = 76; y <= 83; ++y)
    for (int x = 437; x <= 486; ++x) {
      const juce::uint32 c = image.getPixelAt(x, y).getARGB() & 0xffffffu;
      outline += c == 0x859900u;
      foreign += c != 0x859900u && c != 0u && c != 0x594300u && c != 0x9c9000u;
    }
  EXPECT_GE(outline, 90) << "the box's top and bottom edges and its sides";
  EXPECT_EQ(foreign, 0);
}

TEST_P(Host_root, ResetAllNotesEndsEveryNoteOfAChord) {
  if (juce::String(GetParam().bundle->edition) == "Lirvane_Analyzer") GTEST_SKIP() << "the editions that play notes";
  ASSERT_NO_FATAL_FAILURE(Open());
  Host_output out;
  int sound_off = 0;
  auto take = [&](const std::vector<juce::MidiMessage>& messages) {
    for (const auto& m : messages) {
      juce::MidiBuffer one;
      one.addEvent(m, 0);
      out.add(one);
      sound_off += m.isController() && m.getControllerNumber() == 120;
    }
  };
  juce::MidiBuffer chord;
  for (int key : {60, 64, 67}) chord.addEvent(juce::MidiMessage::noteOn(1, key, juce::uint8(100)), 0);
  out.add(run_block(*p, chord, 512));
  take(run_for(*p, 500));  // the editor's ticks take the chord into their copy
  EXPECT_EQ(out.note_ons, 3);
  EXPECT_EQ(out.sounding.size(), 3u);
  window->click(reset_all_notes_centre[0], reset_all_notes_centre[1]);
  take(run_for(*p, 500));
  EXPECT_TRUE(out.sounding.empty()) << "every note-on matched by its note-off";
  EXPECT_EQ(sound_off, 16);
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_root, testing::ValuesIn(all_host_cases()),
                         [](const testing::TestParamInfo<Host_case>& i) { return i.param.label(); });

}  // namespace
