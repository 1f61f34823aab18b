#pragma once
// A hosted plug-in's editor as a host shows it: in a window of its own under the X server, looked at by
// a crop of the screen, clicked through XTest; and the host's loop run for a while with blocks going.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "host_fixture.h"

// A host case that shows its editor: skipped without an X display.
class Editor_case : public testing::TestWithParam<Host_case> {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  }
};

// The third row's place of a case that clicks in its editor (one per format), apart from the bundles' own.
inline int Clicking_place(const Host_case& c) { return 6 + (c.format == Host_format::lv2 ? 1 : 0); }

class Editor_window {
 public:
  // At the case's own place on the screen (3 by 3 places: run Xvfb with a 3200x2460 screen), so cases
  // running side by side never cover each other; the tests of one place, run side by side, take it in turn
  // (a lock shared by the processes). The first two rows hold one place per bundle; a case that clicks in
  // its editor while another case of the same bundle may run takes one of the third row's.
  Editor_window(juce::AudioPluginInstance& p, const Host_case& c, int place = -1);
  ~Editor_window();
  juce::AudioProcessorEditor* editor() const { return ed.get(); }

  // Writes the screen at the editor's place to `png` and tells whether the editor drew: the look and
  // feel's background covers most of it below the two views. An embedded editor may take a moment to
  // appear, so the picture is taken again until it shows (at most 10 s).
  bool picture(const juce::File& png);
  // Editor coordinates, a click through the X server (1 left, 3 right), in a Click_sequence of its own: the
  // pointer is shared by every process, so another case's move between this one's move and its click would
  // send the click elsewhere.
  void click(int x, int y, int button = 1);
  // A click in a text field at (x, y), then the keys of `text` typed into it, in one Click_sequence.
  void type_at(int x, int y, const char* text);

 private:
  const int slot;
  juce::InterProcessLock place;
  juce::InterProcessLock::ScopedLockType holding;
  std::unique_ptr<juce::AudioProcessorEditor> ed;
  juce::DocumentWindow window;
};

// Held by a case while it clicks through a sequence (a combo, then its popup's entry): the cases that click
// take turns across the test processes, since a click in one window closes a popup open in another.
// Nested sequences of one process share the outer one's turn.
class Click_sequence {
 public:
  Click_sequence();
  ~Click_sequence();
  Click_sequence(const Click_sequence&) = delete;
  Click_sequence& operator=(const Click_sequence&) = delete;

 private:
  int fd;
};

// Runs the message loop for `ms` milliseconds with a block of `n` samples through the prepared plug-in
// about every block period (48 kHz); returns the MIDI out, in order.
std::vector<juce::MidiMessage> run_for(juce::AudioPluginInstance& p, int ms, int n = 512);
