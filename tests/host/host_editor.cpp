/*
 * Shows a plug-in's editor in a real window, photographs it and sends it clicks and keys through
 * command-line tools, with the message loop run between steps so the editor can react. Two locks
 * keep test processes apart: one per screen place, held for the life of a window, and one for the
 * shared pointer, held during a click sequence. A place is locked before its editor is created.
 * The clicks use screen coordinates, so the window must already be at its place.
 */
#include "host_editor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {
int sequences_held = 0;  // Click_sequences of this process; the host's message thread is its only clicker

// A place of zero or more is used as given; otherwise the position of the case in the full list,
// found by label, becomes its place.
int Slot(const Host_case& c, int place) {
  if (place >= 0) return place;
  const auto cases = all_host_cases();
  return int(std::find_if(cases.begin(), cases.end(), [&](const Host_case& k) { return k.label() == c.label(); }) -
             cases.begin());
}
}  // namespace

// The members are initialised in the order they are declared: the slot names the lock, and the
// lock is held before the editor is created.
Editor_window::Editor_window(juce::AudioPluginInstance& p, const Host_case& c, int place_)
    : slot(Slot(c, place_)),
      place("lirvane_host_place_" + juce::String(slot)),
      holding(place),
      ed(p.createEditorIfNeeded()),
      window(c.label(), juce::Colours::black, 0, true) {
  if (!ed) return;
  window.setUsingNativeTitleBar(false);
  window.setTitleBarHeight(0);
  window.setContentNonOwned(ed.get(), true);
  // Three places to a row: slot 4 goes to (1040, 820).
  window.setTopLeftPosition((slot % 3) * 1040, (slot / 3) * 820);
  window.setVisible(true);
}

Editor_window::~Editor_window() {
  // The window does not own the editor, so it has to let go of it before the editor is destroyed.
  window.clearContentComponent();
  ed.reset();
}

bool Editor_window::picture(const juce::File& png) {
  if (!ed) return false;
  // A crop of the root window: never waits for a window to be picked.
  const auto area = ed->getScreenBounds();
  const auto cmd = juce::String::formatted("import -window root -crop %dx%d+%d+%d '", area.getWidth(), area.getHeight(),
                                           area.getX(), area.getY()) +
                   png.getFullPathName() + "'";
  const juce::Colour background =
      juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
  int hits = 0, samples = 0;
  // Starts with 0 of 0, which counts as not drawn, so at least one picture is taken; it stops once
  // more than half the samples show the background.
  for (int attempt = 0; attempt < 10 && hits <= samples / 2; ++attempt) {
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1000);
    // Removed first, so an old picture is never taken for a new one.
    png.deleteFile();
    if (std::system(cmd.toRawUTF8()) != 0) {
      ADD_FAILURE() << cmd;
      return false;
    }
    const auto image = juce::ImageFileFormat::loadFrom(png);
    if (!image.isValid()) return false;
    hits = samples = 0;
    // Below the two views that the root page shows side by side at its top (their own background is
    // black): the tabs, drawn on the look and feel's background.
    for (int y = 470; y < image.getHeight(); y += 8)
      for (int x = 0; x < image.getWidth(); x += 8, ++samples)
        if (image.getPixelAt(x, y).withAlpha(1.0f) == background) ++hits;
  }
  return hits > samples / 2;
}

void Editor_window::click(int x, int y, int button) {
  if (!ed) return;
  // Covers both the move and the click, which must not be separated.
  Click_sequence turn;
  const auto at = ed->localPointToGlobal(juce::Point<int>(x, y));
  const auto cmd = juce::String::formatted("xdotool mousemove %d %d click %d", at.x, at.y, button);
  EXPECT_EQ(std::system(cmd.toRawUTF8()), 0) << cmd;
  juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
}

void Editor_window::type_at(int x, int y, const char* text) {
  if (!ed) return;
  // The click below opens a sequence of its own, which finds this one held and shares its turn.
  Click_sequence turn;
  click(x, y);
  juce::MessageManager::getInstance()->runDispatchLoopUntil(200);  // the field takes the focus
  const auto cmd = juce::String("xdotool type --delay 50 '") + text + "'";
  EXPECT_EQ(std::system(cmd.toRawUTF8()), 0) << cmd;
  juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
}

// Only the outermost sequence opens the file and waits for the lock. A nested one gets -1, because
// flock() on a second descriptor for the same file would wait for the first one for ever.
Click_sequence::Click_sequence()
    : fd(sequences_held++ > 0
             ? -1
             : ::open(host_output_folder().getChildFile(".click_sequence.lock").getFullPathName().toRawUTF8(),
                      O_CREAT | O_RDWR, 0644)) {
  if (fd >= 0) ::flock(fd, LOCK_EX);
}

Click_sequence::~Click_sequence() {
  --sequences_held;
  if (fd >= 0) ::close(fd);  // and the lock with it
}

std::vector<juce::MidiMessage> run_for(juce::AudioPluginInstance& p, int ms, int n) {
  std::vector<juce::MidiMessage> out;
  // For 512 samples this gives 10 ms; very short blocks would round down to 0, so at least 1 ms is
  // kept.
  const int period_ms = std::max(1, n * 1000 / 48000);
  const auto end = juce::Time::getMillisecondCounter() + juce::uint32(ms);
  while (juce::Time::getMillisecondCounter() < end) {
    juce::MessageManager::getInstance()->runDispatchLoopUntil(period_ms);
    for (const auto meta : run_block(p, {}, n)) out.push_back(meta.getMessage());
  }
  return out;
}
