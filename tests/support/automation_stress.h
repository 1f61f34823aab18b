#pragma once
// What a plug-in validator's automation stage does to an instance, for the host and the in-process stress
// tests: blocks cut into 32-sample sub-blocks, every automatable parameter set to a random value before
// each one on the processing thread (a VST3 host also lists the MIDI controllers as parameters that cannot
// be automated), random notes where the edition plays MIDI, and now and then the state saved and
// restored on the same thread.
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <random>

inline void Automate_and_play(juce::AudioProcessor& p, int block, int blocks, bool play_notes, bool notify_host,
                              std::mt19937& rng) {
  constexpr int sub_block = 32;
  const auto& params = p.getParameters();
  const int channels = std::max({1, p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()});
  juce::AudioBuffer<float> buffer(channels, block);
  juce::MidiBuffer midi;
  juce::MemoryBlock state;
  std::uniform_real_distribution<float> value(0.0f, 1.0f);
  for (int b = 0; b < blocks; ++b) {
    for (int start = 0; start < block; start += sub_block) {
      for (auto* param : params) {
        if (!param->isAutomatable()) continue;
        const float v = value(rng);
        if (notify_host)
          param->setValueNotifyingHost(v);  // what a plug-in wrapper does with a host's value
        else
          param->setValue(v);
      }
      const int n = std::min(sub_block, block - start);
      juce::AudioBuffer<float> sub(buffer.getArrayOfWritePointers(), channels, start, n);
      sub.clear();
      midi.clear();
      if (play_notes && rng() % 3 == 0) {
        const int key = 48 + int(rng() % 37);
        midi.addEvent(rng() % 2 ? juce::MidiMessage::noteOn(1, key, juce::uint8(1 + rng() % 127))
                                : juce::MidiMessage::noteOff(1, key),
                      int(rng() % unsigned(n)));
      }
      p.processBlock(sub, midi);
    }
    if (b % 50 == 49) {
      state.reset();
      p.getStateInformation(state);
      p.setStateInformation(state.getData(), int(state.getSize()));
    }
  }
}
