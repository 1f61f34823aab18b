// Instances come and go in any order (hosts also make short-lived ones while they scan): one shared lattice
// lives while any instance does, each instance gets the colour of its index, and everyone is told when the
// list of instances changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "instance_fixture.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "state/parameters.h"
#include "state/state_text_guard.h"
#include "synth/edsyn.h"
#include "synth/midi.h"
#include "synth/midisyn.h"

namespace {

using Lifecycle = Instance_test;

// Reads and clears the flag in one atomic step, so the next call reports only a refresh raised
// since this one.
std::uint8_t take_refresh(Processor& p) { return p.tuning->refresh_plugins.exchange(0); }

TEST_F(Lifecycle, SharedLatticeColoursAndRefreshFlagsAcrossCreateAndDestroy) {
  auto a = std::make_unique<Processor>();
  ASSERT_NE(lirvane1, nullptr);
  // Kept to compare addresses while instances come and go; it dangles once the last instance is
  // destroyed, so nothing may read through it after that.
  Lirvane* shared = lirvane1;
  EXPECT_EQ(shared->for_processor, 1);
  EXPECT_EQ(shared->X0, 60.0);
  // The audio-side tuning works directly on the shared lattice, while the GUI-side one gets the
  // instance's own, which is why for_processor is 1 on the first and 0 on the second.
  EXPECT_EQ(a->tuning1->p_lirvane, shared);
  EXPECT_EQ(a->tuning->p_lirvane, a->lattice);
  EXPECT_EQ(a->lattice->for_processor, 0);
  EXPECT_EQ(a->tuning->col, Plugin_color[0]);
  EXPECT_EQ(a->tuning1->col, Plugin_color[0]);
  // Also clears the flag raised by A's own creation, so the 1 read after B is created can only
  // come from B.
  EXPECT_EQ(take_refresh(*a), 1);

  auto b = std::make_unique<Processor>();
  EXPECT_EQ(lirvane1, shared) << "a second instance must reuse the shared lattice";
  EXPECT_EQ(b->tuning1->p_lirvane, shared);
  EXPECT_EQ(b->tuning->col, Plugin_color[1]);
  EXPECT_EQ(take_refresh(*a), 1) << "the first instance must hear of the second";
  EXPECT_EQ(take_refresh(*b), 1);
  EXPECT_NE(a->owner_id, b->owner_id);

  // A's notes leave the shared lattice with A (nobody could end them); B's stay.
  Note na, nb;
  na.owner = a->owner_id, na.key_in = 60, na.L_n = {0};
  // The exponents are those of 2, 3 and 5: {-2, 0, 1} is 5/4, the major third from key 60 to key
  // 64.
  nb.owner = b->owner_id, nb.key_in = 64, nb.L_n = {-2, 0, 1};
  {
    // The scope ends the lock before A is destroyed, since that destruction takes A's note off the
    // same lattice.
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    shared->Add(na);
    shared->Add(nb);
  }
  // Copied now because A no longer exists when C's id is compared with it.
  const int id_a = a->owner_id;
  a.reset();
  EXPECT_EQ(lirvane1, shared);
  ASSERT_EQ(shared->L_notes.size(), 1u);
  EXPECT_EQ(shared->L_notes[0].owner, b->owner_id);
  EXPECT_EQ(take_refresh(*b), 1) << "the survivor must hear that an instance left";
  ASSERT_EQ(L_processors.size(), 1u);
  EXPECT_EQ(L_processors[0], b.get());

  // C takes index 1 again: the survivor's colour.
  auto c = std::make_unique<Processor>();
  EXPECT_EQ(c->tuning->col, Plugin_color[1]);
  EXPECT_EQ(lirvane1, shared);
  EXPECT_NE(c->owner_id, id_a) << "owner ids are never reused";

  b.reset();
  c.reset();
  EXPECT_EQ(lirvane1, nullptr) << "the last instance deletes the shared lattice";
  EXPECT_TRUE(L_tunings1.empty());

  // Only non-null and empty are checked: the allocator may hand out the old address again, so
  // comparing with the former pointer would prove nothing.
  auto d = std::make_unique<Processor>();
  EXPECT_NE(lirvane1, nullptr) << "a later instance makes a fresh lattice";
  EXPECT_TRUE(lirvane1->L_notes.empty());
}

// Each scan instance dies at the end of its loop pass, so the count goes from 1 to 2 and back
// twenty times. Falling back to 1 must neither delete the lattice nor leave an entry in a
// registry.
TEST_F(Lifecycle, ShortLivedScanInstancesBetweenLongLivedOnes) {
  auto host = std::make_unique<Processor>();
  Lirvane* shared = lirvane1;
  for (int i = 0; i < 20; ++i) {
    auto scan = std::make_unique<Processor>();
    EXPECT_EQ(lirvane1, shared);
  }
  EXPECT_EQ(L_processors.size(), 1u);
  EXPECT_EQ(L_tunings1.size(), 1u);
  EXPECT_EQ(N_plugins, 1);
}

TEST_F(Lifecycle, EveryObjectIsWiredToItsInstance) {
  Processor p;
  EXPECT_EQ(p.tuning->p_manager, p.manager);
  EXPECT_EQ(p.tuning1->p_manager, p.manager);
  EXPECT_EQ(p.tuning->p_processor, &p);
  EXPECT_EQ(p.tuning1->p_processor, &p);
  EXPECT_EQ(p.manager->tuning, p.tuning);
  EXPECT_EQ(p.manager->lattice, p.lattice);
  EXPECT_EQ(p.manager->processor, &p);
  EXPECT_EQ(p.tuning1->fp, 1);
  EXPECT_EQ(p.tuning->fp, 0);
  // Room reserved up front lets these lists grow to that size without allocating while audio is
  // processed.
  EXPECT_GE(p.L_midi_in.capacity(), 50u);
  EXPECT_GE(p.L_bytes.capacity(), 1000u);
  EXPECT_GE(p.L_midi_EC_out.capacity(), 1000u);
}

TEST(SampleRates, FifteenRatesHaveCodesOthersNone) {
  // A rate's position in this table is its code, so 44100 gives 7 and 48000 gives 8; reordering
  // the entries changes the expected codes.
  const double rates[15] = {8000,  11025, 12000, 16000,  22050,  24000,  32000, 44100,
                            48000, 64000, 88200, 96000, 128000, 176400, 192000};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Rate_code(rates[i]), i) << rates[i];
  EXPECT_EQ(Rate_code(44100.7), 7) << "the rate is truncated";
  EXPECT_EQ(Rate_code(50000.0), -1);
  EXPECT_EQ(Rate_code(0.0), -1);
  EXPECT_EQ(Rate_code(-44100.0), -1);
}

// Capture has to begin before prepareToPlay, which writes the message. The code must then be -1
// and the synthesizer stopped, and releasing it without a start must change nothing.
TEST_F(Lifecycle, UnsupportedRateIsReportedAndLeavesTheSynthesizerStopped) {
  Processor p;
  if (p.Is_DovoZO()) GTEST_SKIP();
  testing::internal::CaptureStderr();
  p.prepareToPlay(50000.0, 512);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(p.midisyn.started, 0);
  EXPECT_EQ(p.sample_rate_code, -1);
  // The message is expected only when the synthesizer's table has an init function; with a null
  // one, only the stopped state and the code are checked.
  if (p.midisyn.ops->init != nullptr) {
    EXPECT_NE(err.find("unsupported audio rate"), std::string::npos) << err;
  }
  p.releaseResources();
  p.releaseResources();  // twice, and without a start: harmless
  EXPECT_EQ(p.midisyn.started, 0);
}

// Hosts may address parameters by position, so the order is checked along with the names.
TEST_F(Lifecycle, HostParametersInIndexOrderWithTheirDefaults) {
  Processor p;
  const auto& params = p.getParameters();
  ASSERT_EQ(params.size(), 5);
  const char* names[5] = {"Tuning_leader", "Tuning_i_dim", "Tuning_N_keys", "EdSyn_choix_PC", "Midi_choix_PC"};
  const char* defaults[5] = {"On", "2357,11,13", "12 keys/oct.", "121", "1"};
  for (int i = 0; i < 5; ++i) {
    auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(params[i]);
    ASSERT_NE(ranged, nullptr);
    EXPECT_EQ(ranged->getParameterID(), names[i]);
    EXPECT_EQ(ranged->getName(100), names[i]);
    // getDefaultValue is normalized to 0..1, so the comparison goes through the parameter's own
    // text conversion: "121" is the displayed text, not the raw value.
    EXPECT_EQ(ranged->getText(ranged->getDefaultValue(), 100), defaults[i]) << names[i];
    EXPECT_TRUE(ranged->isAutomatable());
  }
}

// Binary mode keeps line ends and zero bytes as they are. A file that can't be opened yields an
// empty string rather than an error.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The kept state inputs of the fuzz target (each once sent JUCE's reader past its text or into an endless
// loop) return at once and change nothing; a state with references and quotes of either kind still loads.
TEST_F(Lifecycle, DamagedStatesChangeNothingAndWellFormedOnesLoad) {
  Processor p;
  juce::MemoryBlock before, after;
  p.getStateInformation(before);
  ASSERT_EQ(state_text_refusal(before.getData(), (int)before.getSize()), nullptr) << "its own state passes the gate";
  int n = 0;
  // The baseline is taken once and never renewed, so a change let through by one file also fails
  // the comparisons for the files after it.
  for (const auto& entry : std::filesystem::directory_iterator(LIRVANE_FUZZ_REGRESSIONS "/state")) {
    const std::string bytes = read_file(entry.path());
    p.setStateInformation(bytes.data(), (int)bytes.size());
    p.getStateInformation(after);
    EXPECT_EQ(after, before) << entry.path();
    n++;
  }
  // An empty directory would otherwise pass without testing a single state.
  EXPECT_GE(n, 4);
  const std::string good = read_file(LIRVANE_FUZZ_SEEDS "/state/entities");
  p.setStateInformation(good.data(), (int)good.size());
  // 7 and 12 differ from the defaults 121 and 1, so they can only come from the loaded state.
  EXPECT_EQ(p.edsyn->choix_PC, 7);
  EXPECT_EQ(p.midi->choix_PC, 12);
}

}  // namespace

namespace {

// Host automation reaches the GUI-side model on the message thread, whatever thread the host sets it from,
// and, with no editor open, the audio side at once.
TEST_F(Lifecycle, AutomationWritesTheGuiSideModel) {
  Processor p;
  auto& params = p.getParameters();
  p.manager->changed = 0;
  // This thread stands in for the host's. Joining it before the checks means that all three values
  // have been posted and that no read races with them.
  std::thread audio([&] {
    params[0]->setValueNotifyingHost(0.0f);   // Tuning_leader off
    params[2]->setValueNotifyingHost(0.25f);  // Tuning_N_keys "6 keys/oct."
    params[1]->setValueNotifyingHost(0.4f);   // Tuning_i_dim "2357"
  });
  audio.join();
  EXPECT_EQ(p.tuning->N_keys, 0) << "nothing is applied on the caller's thread";
  // Called directly, in place of the message loop that would run it. The posted 0.0, 0.25 and 0.4
  // arrive as leader 0, N_keys 1 and i_dim 2.
  p.parameters->Apply_posted_automation();
  EXPECT_EQ(p.tuning->leader, 0);
  EXPECT_EQ(p.tuning->N_keys, 1);
  EXPECT_EQ(p.tuning->i_dim, 2);
  EXPECT_EQ(p.tuning->N_per_semitone, 15) << "the fraction table follows the dimension";
  // Still 0 because the settings have already been pushed to the audio side, leaving nothing for a
  // later tick to send.
  EXPECT_EQ(p.manager->changed, 0);
  EXPECT_EQ(p.tuning1->N_keys, 1) << "without an editor the instance pushes the settings itself";
}

}  // namespace

namespace {

TEST_F(Lifecycle, TrackPropertiesNameTheInstanceAndAMissingColourIsTransparentBlack) {
  Processor a, b;
  // Clears the flags raised by creating the two instances, so the later check on A sees only B's
  // new name.
  take_refresh(a), take_refresh(b);
  // No colour is set for the first update, and the absent value must become 0 rather than keep B's
  // palette colour.
  juce::AudioProcessor::TrackProperties props;
  props.name = "Bass";
  b.updateTrackProperties(props);
  EXPECT_EQ(b.tuning->track_name, "Bass");
  EXPECT_EQ(b.tuning->col, 0);
  EXPECT_EQ(take_refresh(a), 1) << "every open panel rebuilds its list of instance names";
  props.colour = juce::Colour(0xff336699);
  a.updateTrackProperties(props);
  // The value is above the largest int, so the cast keeps the same 32 bits as a negative number,
  // which is how col stores an opaque colour.
  EXPECT_EQ(a.tuning->col, int(0xff336699u));
}

}  // namespace
