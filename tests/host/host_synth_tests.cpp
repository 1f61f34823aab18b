// The internal synthesizer end to end through the built Synth bundles with their default bank: a
// just major triad played in the adaptive mode sounds at 1 : 5/4 : 3/2.
#include <gtest/gtest.h>

#include "../synth_engine/spectrum.h"
#include "host_fixture.h"

namespace {

class Host_synth : public testing::TestWithParam<Host_case> {};

std::vector<Host_case> synth_cases() {
  std::vector<Host_case> cases;
  for (const auto& c : all_host_cases())
    if (juce::String(c.bundle->edition) == "Lirvane_Synth") cases.push_back(c);
  return cases;
}

TEST_P(Host_synth, AdaptiveMajorTriadSoundsInJustRatios) {
  constexpr double rate = 48000.0;
  constexpr int block = 512;
  auto p = load_plugin(GetParam(), rate, block);
  ASSERT_TRUE(p);
  p->prepareToPlay(rate, block);
  juce::MidiBuffer chord;
  for (int key : {60, 64, 67}) chord.addEvent(juce::MidiMessage::noteOn(1, key, (juce::uint8)100), 0);
  std::vector<float> left;
  for (int b = 0; b < 60; ++b) {  // 0.64 s of the default piano
    juce::AudioBuffer<float> audio;
    run_block(*p, b == 0 ? chord : juce::MidiBuffer(), block, &audio);
    const float* l = audio.getReadPointer(0);
    left.insert(left.end(), l, l + block);
  }
  p->releaseResources();
  float loudest = 0;
  for (float v : left) loudest = std::max(loudest, std::abs(v));
  ASSERT_GT(loudest, 0.01f) << "the synthesizer stayed silent";
  const size_t from = size_t(0.05 * rate), to = size_t(0.6 * rate);
  const double c = peak_frequency(left, from, to, rate, 440.0 * std::exp2((60 - 69) / 12.0));
  const double e = peak_frequency(left, from, to, rate, c * 5 / 4);
  const double g = peak_frequency(left, from, to, rate, c * 3 / 2);
  EXPECT_NEAR(cents(c, 261.6256), 0, 20) << "the root stays near its key";
  EXPECT_NEAR(cents(e, c), cents(5, 4), 2.0) << e << " against " << c;
  EXPECT_NEAR(cents(g, c), cents(3, 2), 2.0) << g << " against " << c;
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_synth, testing::ValuesIn(synth_cases()),
                         [](const testing::TestParamInfo<Host_case>& info) { return info.param.label(); });

}  // namespace
