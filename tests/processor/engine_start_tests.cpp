// The internal synthesizer's engine instance around playback, with the default bank: started by
// prepareToPlay at a supported rate, stopped and started again on every new prepare, never in the
// MIDI-effect edition.
#include <gtest/gtest.h>

#include "instance_fixture.h"
#include "synth/edsyn.h"
#include "synth/synth_state.h"
#include "utils/appdata.h"

namespace {

struct Engine_start : Instance_test {
  void SetUp() override {
    Instance_test::SetUp();
    if (HasFatalFailure()) return;
    appdata_setdirs(LIRVANE_DEFAULT_BANK_DIR, nullptr);  // before the first instance loads the bank
  }
  void TearDown() override { appdata_setdirs(nullptr, nullptr); }
};

TEST_F(Engine_start, UnsupportedRateThenASupportedOne) {
  Processor p;
  testing::internal::CaptureStderr();
  p.prepareToPlay(50000.0, 256);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(p.midisyn.started, 0);
  p.prepareToPlay(48000.0, 256);
  if (p.Is_DovoZO()) {
    EXPECT_EQ(err, "") << "the MIDI-effect edition runs no internal synthesizer";
    EXPECT_EQ(p.midisyn.started, 0);
    EXPECT_EQ(p.midisyn.instance, nullptr);
    p.releaseResources();
    EXPECT_EQ(p.midisyn.started, 0);
    return;
  }
  EXPECT_NE(err.find("unsupported audio rate"), std::string::npos) << err;
  ASSERT_EQ(p.midisyn.started, 1);
  EXPECT_EQ(p.sample_rate_code, 8);
  EXPECT_EQ(p.engine_block_frames, 256);
  EXPECT_EQ(p.engine_outputs, 2);
}

TEST_F(Engine_start, EachPrepareStartsAFreshInstanceAndReleaseStopsIt) {
  Processor p;
  if (p.Is_DovoZO()) GTEST_SKIP();
  p.prepareToPlay(44100.7, 128);
  ASSERT_EQ(p.midisyn.started, 1);
  EXPECT_EQ(p.sample_rate_code, 7) << "the rate is truncated";
  p.prepareToPlay(96000.0, 1024);  // a second prepare without a release between
  ASSERT_EQ(p.midisyn.started, 1);
  EXPECT_EQ(p.sample_rate_code, 11);
  EXPECT_EQ(p.engine_block_frames, 1024) << "the buffers follow the new block size";

  // More host channels than engine outputs, and a block of no samples: the extra channel is silent.
  juce::AudioBuffer<float> audio(3, 1024);
  audio.clear();
  audio.setSample(2, 10, 0.5f);
  juce::MidiBuffer midi;
  p.processBlock(audio, midi);
  EXPECT_EQ(audio.getMagnitude(2, 0, 1024), 0.0f);
  juce::AudioBuffer<float> empty(2, 0);
  p.processBlock(empty, midi);
  juce::AudioBuffer<float> none(0, 64);
  p.processBlock(none, midi);

  p.releaseResources();
  EXPECT_EQ(p.midisyn.started, 0);
  EXPECT_EQ(p.midisyn.instance, nullptr);
  EXPECT_EQ(p.midisyn.buffers[0], nullptr);
  p.releaseResources();
  EXPECT_EQ(p.midisyn.started, 0);
}

// The engine starts every channel on its first patch; a prepare puts them on the chosen instrument at once,
// so the first note plays it even though no editor was opened to select it.
TEST_F(Engine_start, EveryChannelStartsOnTheChosenInstrument) {
  Processor p;
  if (p.Is_DovoZO()) GTEST_SKIP();
  for (int chosen : {121, 74}) {  // "sinus", the default; then "Flute"
    p.edsyn->choix_PC = chosen;
    p.prepareToPlay(48000.0, 256);
    ASSERT_EQ(p.midisyn.started, 1);
    const auto* s = static_cast<const synth_state*>(p.midisyn.instance);
    for (const synth_chan& ch : s->chan) EXPECT_EQ(ch.program, chosen - 1);
  }
  p.releaseResources();
}

}  // namespace
