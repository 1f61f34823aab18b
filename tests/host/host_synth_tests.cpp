// The internal synthesizer end to end through the built Synth bundles with their default bank: a
// just major triad played in the adaptive mode sounds at 1 : 5/4 : 3/2, and the default program holds,
// fades and sits at a playing level.
#include <gtest/gtest.h>

#include "../synth_engine/levels.h"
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

// Renders `seconds` of both output channels, the keys struck at velocity 100 at the start and released at
// `release` seconds.
std::vector<float> render_keys(juce::AudioPluginInstance& p, std::initializer_list<int> keys, double release,
                               double seconds, double rate, int block) {
  std::vector<float> out;  // both channels, interleaved
  const int blocks = int(seconds * rate / block), off_block = int(release * rate / block);
  for (int b = 0; b < blocks; ++b) {
    juce::MidiBuffer midi;
    for (int key : keys)
      if (b == 0) midi.addEvent(juce::MidiMessage::noteOn(1, key, (juce::uint8)100), 0);
      else if (b == off_block) midi.addEvent(juce::MidiMessage::noteOff(1, key), 0);
    juce::AudioBuffer<float> audio;
    run_block(p, midi, block, &audio);
    for (int i = 0; i < block; ++i)
      for (int ch = 0; ch < 2; ++ch) out.push_back(audio.getSample(ch, i));
  }
  return out;
}

TEST_P(Host_synth, AdaptiveMajorTriadSoundsInJustRatios) {
  constexpr double rate = 48000.0;
  constexpr int block = 512;
  auto p = load_plugin(GetParam(), rate, block);
  ASSERT_TRUE(p);
  p->prepareToPlay(rate, block);
  const auto stereo = render_keys(*p, {60, 64, 67}, 1.0, 0.64, rate, block);  // held throughout
  std::vector<float> left;
  for (size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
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

// The default program as a musician first hears it, with the editor never opened: a held note keeps its level
// and fades after its release; one note and a triad sit at a playing level and never clip.
TEST_P(Host_synth, DefaultProgramHoldsWhileHeldFadesAfterReleaseAndSitsAtAPlayingLevel) {
  constexpr double rate = 48000.0;
  constexpr int block = 480;
  auto p = load_plugin(GetParam(), rate, block);
  ASSERT_TRUE(p);
  p->prepareToPlay(rate, block);
  const auto note = render_keys(*p, {60}, 2.5, 3.2, rate, block);
  const double early = level_db(note, 0.2, 0.3, rate), late = level_db(note, 2.0, 2.1, rate);
  EXPECT_LT(std::abs(early - late), 3.0) << "held C4: " << early << " dBFS at 0.2 s, " << late << " dBFS at 2.0 s";
  EXPECT_LT(peak_db(note, 3.0, 3.2, rate), -60.0) << "0.5 s after the release";
  const double one = peak_db(note, 0.0, 2.5, rate);
  EXPECT_GE(one, -18.0) << "one note at velocity 100";
  EXPECT_LE(one, -9.0) << "one note at velocity 100";
  p->releaseResources();

  p->prepareToPlay(rate, block);
  const auto triad = render_keys(*p, {60, 64, 67}, 2.0, 2.5, rate, block);
  const double three = peak_db(triad, 0.0, 2.5, rate);
  EXPECT_GE(three, -18.0) << "C major triad at velocity 100";
  EXPECT_LE(three, -9.0) << "C major triad at velocity 100";
  std::printf("default program: one note %.1f dBFS (%.1f at 0.2 s, %.1f at 2.0 s, %.1f 0.5 s after release), "
              "triad %.1f dBFS\n", one, early, late, peak_db(note, 3.0, 3.2, rate), three);
  p->releaseResources();
}

// After a note and its tail, the output falls to exact zero (the effects, emptied once inaudible, are
// skipped again, so silence costs what it costs before any note), and the next note sounds as the first.
TEST_P(Host_synth, AfterTheTailBlocksAreExactZeroAndTheNextNoteSoundsAsTheFirst) {
  constexpr double rate = 48000.0;
  constexpr int block = 512;
  auto p = load_plugin(GetParam(), rate, block);
  ASSERT_TRUE(p);
  p->prepareToPlay(rate, block);
  const auto first = render_keys(*p, {60}, 0.5, 12.0, rate, block);
  size_t last_sound = 0;
  for (size_t i = 0; i < first.size(); ++i)
    if (first[i] != 0.0f) last_sound = i;
  const double silent_from = double(last_sound / 2 + 1) / rate;
  EXPECT_LT(silent_from, 10.0) << "the output never fell to exact zero";
  EXPECT_GT(silent_from, 1.0) << "the tail was cut while it could be heard";
  const auto next = render_keys(*p, {60}, 0.5, 1.5, rate, block);
  EXPECT_NEAR(level_db(next, 0.0, 0.5, rate), level_db(first, 0.0, 0.5, rate), 0.5);
  EXPECT_NEAR(peak_db(next, 0.0, 1.5, rate), peak_db(first, 0.0, 1.5, rate), 0.5);
  // Only a tail that stayed below -120 dBFS for the hold (4 s) is cut.
  EXPECT_LT(peak_db(first, silent_from - 3.9, silent_from, rate), -120.0) << "the tail's last seconds";
  std::printf("one note released at 0.5 s: exact zero from %.2f s\n", silent_from);
  p->releaseResources();
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_synth, testing::ValuesIn(synth_cases()),
                         [](const testing::TestParamInfo<Host_case>& info) { return info.param.label(); });

}  // namespace
