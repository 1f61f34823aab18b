#pragma once
// Loading the built bundles in a JUCE host, as a DAW would, and driving blocks through them.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host_bundles.h"

enum class Host_format { vst3, lv2 };

struct Host_case {
  const Host_bundle* bundle;
  Host_format format;
  std::string label() const;  // e.g. "Lirvane_Synth_VST3"
};

std::vector<Host_case> all_host_cases();
std::vector<Host_case> midi_host_cases();  // the editions that take MIDI: all but the Analyzer
const Host_bundle& host_bundle(const char* edition);

// Loads one instance of the bundle; fails the current test (and returns null) when it cannot.
std::unique_ptr<juce::AudioPluginInstance> load_plugin(const Host_case& c, double rate = 48000.0, int block = 512);
// The two steps of load_plugin. Scanning belongs on the message thread; creating may be asked from any
// thread, while the message thread dispatches (the framework then creates it there).
std::unique_ptr<juce::PluginDescription> find_plugin(const Host_case& c);
std::unique_ptr<juce::AudioPluginInstance> create_plugin(const juce::PluginDescription& d, double rate, int block);

// Runs one block of `n` samples through the plug-in with the given MIDI; returns the MIDI the plug-in gave back.
juce::MidiBuffer run_block(juce::AudioPluginInstance& p, const juce::MidiBuffer& in, int n,
                           juce::AudioBuffer<float>* audio_out = nullptr);

// What left a plug-in: the notes sounding per output channel and key, the bend last sent per channel.
// Every note-on must be ended by a note-off of the same channel and key, and no key sounds twice on a channel.
struct Host_output {
  std::map<std::pair<int, int>, int> sounding;
  std::map<int, int> bend;
  int note_ons = 0;
  void add(const juce::MidiBuffer& out) {
    for (const auto meta : out) {
      const auto m = meta.getMessage();
      if (m.isPitchWheel()) bend[m.getChannel()] = m.getPitchWheelValue();
      if (m.isNoteOn()) {
        const std::pair<int, int> at{m.getChannel(), m.getNoteNumber()};
        EXPECT_EQ(++sounding[at], 1) << "two notes on one channel and key";
        ++note_ons;
      } else if (m.isNoteOff() && --sounding[{m.getChannel(), m.getNoteNumber()}] == 0) {
        sounding.erase({m.getChannel(), m.getNoteNumber()});
      }
    }
  }
  std::set<int> channels() const {
    std::set<int> c;
    for (const auto& [key, n] : sounding) c.insert(key.first);
    return c;
  }
};

// The plug-in's own saved state (its Params element) inside what the host saves; null when it is not there.
std::unique_ptr<juce::XmlElement> own_state_in(const juce::MemoryBlock& host_state, Host_format format);
std::unique_ptr<juce::XmlElement> plugin_own_state(juce::AudioPluginInstance& p, Host_format format);
// The host's saved state with the plug-in's own blob in it swapped for `own` (copied into JUCE's binary
// container); empty when the blob's place is not found.
juce::MemoryBlock with_own_state(const juce::MemoryBlock& host_state, Host_format format, const juce::XmlElement& own);
// Restores `host_state` (by default the plug-in's current one) with `own` in it, marked by an attribute
// the plug-in does not know, and runs blocks and the message loop until the plug-in has applied it (its
// save then no longer holds the mark). False when it never does.
bool load_own_state(juce::AudioPluginInstance& p, Host_format format, const juce::XmlElement& own,
                    const juce::MemoryBlock* host_state = nullptr);

// Folder where the tests write what a developer may want to look at (editor pictures).
juce::File host_output_folder();

// Names the case in test output instead of printing its bytes.
inline void PrintTo(const Host_case& c, std::ostream* os) { *os << c.label(); }
