#pragma once
// Loading the built bundles in a JUCE host, as a DAW would, and driving blocks through them.
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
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
const Host_bundle& host_bundle(const char* edition);

// Loads one instance of the bundle; fails the current test (and returns null) when it cannot.
std::unique_ptr<juce::AudioPluginInstance> load_plugin(const Host_case& c, double rate = 48000.0, int block = 512);

// Runs one block of `n` samples through the plug-in with the given MIDI; returns the MIDI the plug-in gave back.
juce::MidiBuffer run_block(juce::AudioPluginInstance& p, const juce::MidiBuffer& in, int n,
                           juce::AudioBuffer<float>* audio_out = nullptr);

// Folder where the tests write what a developer may want to look at (editor pictures).
juce::File host_output_folder();

// Names the case in test output instead of printing its bytes.
inline void PrintTo(const Host_case& c, std::ostream* os) { *os << c.label(); }
