// The internal synthesizer inside a Processor with the default bank: a fixed temperament chosen on
// the GUI side reaches the audio side through the manager's exchange, and the synthesizer then sounds
// its intervals.
#include <gtest/gtest.h>

#include <algorithm>

#include "../synth_engine/spectrum.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "utils/appdata.h"

namespace {

TEST(SynthRender, PythagoreanThirdChosenOnTheGuiSideSounds) {
  juce::ScopedJuceInitialiser_GUI runtime;
  appdata_setdirs(LIRVANE_DEFAULT_BANK_DIR, nullptr);  // before the first instance loads the bank
  constexpr double rate = 48000.0;
  constexpr int block = 480;
  auto p = std::make_unique<Processor>();
  p->prepareToPlay(rate, block);
  ASSERT_EQ(p->midisyn.started, 1);

  Tuning& gui = *p->tuning;
  const auto& names = gui.L_temperaments_name;
  const auto it = std::find(names.begin(), names.end(), "Pythagore");
  ASSERT_NE(it, names.end());
  gui.temperament = int(it - names.begin());
  gui.af_temperament();
  p->manager->Exchange();
  ASSERT_EQ(p->tuning1->temperament, gui.temperament);

  std::vector<float> left;
  for (int b = 0; b < 70; ++b) {
    juce::AudioBuffer<float> audio(2, block);
    audio.clear();
    juce::MidiBuffer midi;
    if (b == 0)
      for (int key : {60, 64}) midi.addEvent(juce::MidiMessage::noteOn(1, key, (juce::uint8)100), 0);
    p->processBlock(audio, midi);
    left.insert(left.end(), audio.getReadPointer(0), audio.getReadPointer(0) + block);
  }
  p->releaseResources();
  const size_t from = size_t(0.05 * rate), to = size_t(0.6 * rate);
  const double c = peak_frequency(left, from, to, rate, 261.6256);
  const double e = peak_frequency(left, from, to, rate, c * 81 / 64);
  EXPECT_NEAR(cents(e, c), cents(81, 64), 2.0) << "the third sounds at " << cents(e, c) << " cents";
  EXPECT_GT(std::abs(cents(e, c) - cents(5, 4)), 15) << "not the just third";
  p.reset();
  appdata_setdirs(nullptr, nullptr);
}

}  // namespace
