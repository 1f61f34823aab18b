#pragma once
// A hosted plug-in's editor as a host shows it: in a window of its own under the X server, looked at by
// a crop of the screen, clicked through XTest; and the host's loop run for a while with blocks going.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

#include "host_fixture.h"

class Editor_window {
 public:
  // At the case's own place on the screen (3 by 2 places: run Xvfb with a 3200x1700 screen), so cases
  // running side by side never cover each other. A test that clicks takes a band of places of its own
  // below (band 1 and up, each 1640 pixels lower: the screen grows with them), so that another test's
  // window of the same case never takes its clicks.
  Editor_window(juce::AudioPluginInstance& p, const Host_case& c, int band = 0);
  ~Editor_window();
  juce::AudioProcessorEditor* editor() const { return ed.get(); }

  // Writes the screen at the editor's place to `png` and tells whether the editor drew: the look and
  // feel's background covers most of it below the two views. An embedded editor may take a moment to
  // appear, so the picture is taken again until it shows (at most 10 s).
  bool picture(const juce::File& png);
  void click(int x, int y);  // editor coordinates, a left click through the X server

 private:
  std::unique_ptr<juce::AudioProcessorEditor> ed;
  juce::DocumentWindow window;
};

// Runs the message loop for `ms` milliseconds with a block of `n` samples through the prepared plug-in
// about every block period (48 kHz); returns the MIDI out, in order.
std::vector<juce::MidiMessage> run_for(juce::AudioPluginInstance& p, int ms, int n = 512);
