// The manager between the audio side and the GUI side of each instance, with several instances sharing
// one lattice: the exchange in both directions, the chord list, and the requests that end notes or reset
// the lattice reference. MIDI goes in and comes out through processBlock, as in a host.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

#include "display/netplot.h"
#include "instance_fixture.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "processor/pitch.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Managers : Instance_test {
  std::vector<std::unique_ptr<Processor>> instances;
  // Sounding notes of each instance's output, by (instance, channel, key): every note-on must be ended by
  // exactly one note-off on the same channel.
  std::map<std::tuple<Processor*, int, int>, int> sounding;
  std::map<Processor*, std::vector<Bytes>> outputs;  // everything each instance sent since the last clear

  void TearDown() override {
    while (!instances.empty()) instances.pop_back();
  }

  Processor& Add() {
    instances.push_back(std::make_unique<Processor>());
    Processor& p = *instances.back();
    p.setRateAndBufferSizeDetails(48000.0, 64);
    p.tuning->opt_syn = p.tuning1->opt_syn = 0;
    return p;
  }

  void Block(Processor& p, const std::vector<Bytes>& in = {}) {
    juce::AudioBuffer<float> audio(2, 64);
    audio.clear();
    juce::MidiBuffer midi;
    for (const Bytes& m : in) midi.addEvent(m.data(), int(m.size()), 0);
    p.processBlock(audio, midi);
    for (const auto event : midi) {
      Bytes m(event.data, event.data + event.numBytes);
      const int kind = m[0] & 0xF0, ch = m[0] & 0x0F;
      if (kind == 0x90 && m[2] > 0) {
        int& n = sounding[{&p, ch, m[1]}];
        EXPECT_EQ(n, 0) << "note-on of a key that already sounds, channel " << ch << " key " << int(m[1]);
        ++n;
      } else if (kind == 0x80 || (kind == 0x90 && m[2] == 0)) {
        int& n = sounding[{&p, ch, m[1]}];
        EXPECT_EQ(n, 1) << "note-off of a key that does not sound, channel " << ch << " key " << int(m[1]);
        --n;
      }
      outputs[&p].push_back(std::move(m));
    }
  }
  // A few rounds of blocks of every instance: what one queued for another is treated in any order.
  void Blocks(int rounds = 3) {
    for (int r = 0; r < rounds; ++r)
      for (auto& p : instances) Block(*p);
  }
  void Play(Processor& p, std::initializer_list<int> keys, int vel = 90, int ch = 0) {
    std::vector<Bytes> in;
    for (int k : keys) in.push_back({Bytes::value_type(0x90 + ch), Bytes::value_type(k), Bytes::value_type(vel)});
    Block(p, in);
  }
  int Sounding_count() const {
    int n = 0;
    for (const auto& entry : sounding) n += entry.second;
    return n;
  }
  int Count(Processor& p, int status_kind, int d1 = -1) {
    int n = 0;
    for (const Bytes& m : outputs[&p])
      if ((m[0] & 0xF0) == status_kind && (d1 < 0 || m[1] == d1) && !(status_kind == 0x90 && m[2] == 0)) ++n;
    return n;
  }
  static std::vector<std::tuple<int, int, int, std::vector<int>>> Lattice_notes() {  // owner, ch_in, key_in, abs
    std::vector<std::tuple<int, int, int, std::vector<int>>> v;
    for (const Note& n : lirvane1->L_notes) v.emplace_back(n.owner, n.ch_in, n.key_in, n.L_n + lirvane1->Ln_min);
    std::sort(v.begin(), v.end());
    return v;
  }
};

std::vector<Note> Absolute(const Lirvane& copy) {
  std::vector<Note> notes = copy.L_notes;
  for (Note& n : notes) n.L_n = n.L_n + copy.Ln_min;
  return notes;
}

TEST_F(Managers, NotesPlayedReachTheGuiCopyAndSettingsReachTheAudioSide) {
  Processor& a = Add();
  Processor& b = Add();
  Play(a, {60, 64});
  Play(b, {67});
  ASSERT_EQ(lirvane1->L_notes.size(), 3u);

  a.manager->Exchange();
  EXPECT_EQ(a.tuning1->changed.load(), 0);
  ASSERT_EQ(a.lattice->L_notes.size(), 3u) << "the copy shows every instance's notes";
  int of_b = 0;
  for (const Note& n : a.lattice->L_notes) of_b += n.owner == b.owner_id;
  EXPECT_EQ(of_b, 1);
  EXPECT_EQ(a.lattice->Ln_min, lirvane1->Ln_min);
  EXPECT_EQ(a.lattice->X_ref, lirvane1->X_ref);
  EXPECT_EQ(a.lattice->N_lead, lirvane1->N_lead);
  EXPECT_EQ(a.tuning->key_n_ref.load(), a.tuning1->key_n_ref.load());
  EXPECT_TRUE(b.lattice->L_notes.empty()) << "B's copy waits for B's own tick";

  // A temperament, a lattice dimension and an output range chosen on A's controls reach A's audio side
  // on the next tick, and only A's; the notes stay as they are.
  a.tuning->temperament = 1;
  a.tuning->i_dim = 2;
  a.tuning->ch_out_min = 4;
  a.manager->changed = 1;
  a.manager->Exchange();
  EXPECT_EQ(a.manager->changed, 0);
  EXPECT_EQ(a.tuning1->temperament, 1);
  EXPECT_EQ(a.tuning1->i_dim, 2);
  EXPECT_EQ(a.tuning1->ch_out_min, 4);
  EXPECT_EQ(a.tuning1->N_per_semitone, a.tuning->N_per_semitone);
  EXPECT_EQ(a.tuning1->TR_Ln, a.tuning->TR_Ln) << "the audio side searches the new dimension's fractions";
  EXPECT_EQ(a.tuning1->TR_Ln.size(), std::size_t(264 * a.tuning1->N_per_semitone));
  EXPECT_TRUE(a.manager->TR_Ln_next.empty()) << "the old table is not kept";
  EXPECT_EQ(b.tuning1->temperament, 0);
  EXPECT_EQ(b.tuning1->i_dim, 4);
  EXPECT_EQ(lirvane1->L_notes.size(), 3u);

  // The next note of A leaves on a channel of the new range.
  Play(a, {62});
  ASSERT_FALSE(outputs[&a].empty());
  EXPECT_EQ(outputs[&a].back()[0], 0x90 + 4);
  b.manager->Exchange();
  EXPECT_EQ(b.lattice->L_notes.size(), 4u);

  // A damaged dimension (from a saved state) is brought into range on both sides.
  a.tuning->i_dim = 9;
  a.manager->changed = 1;
  a.manager->Exchange();
  EXPECT_EQ(a.tuning->i_dim, 5);
  EXPECT_EQ(a.tuning1->i_dim, 5);
  EXPECT_EQ(a.tuning1->TR_Ln, a.tuning->TR_Ln);
}

TEST_F(Managers, PushKeepsWhatThePlayingMovedSinceTheLastExchange) {
  Processor& a = Add();
  Processor& b = Add();
  a.manager->Exchange();
  b.manager->Exchange();
  EXPECT_EQ(lirvane1->Ln_min, std::vector<int>{0});

  // Between two pushes of A, notes of B move the shared reference and the bite of A turns hold on.
  Play(b, {64});
  Block(a, {{0xB0, 20, 10}});
  const std::vector<int> moved = lirvane1->Ln_min;
  const int key_n_ref = a.tuning1->key_n_ref;
  ASSERT_NE(moved, std::vector<int>{0}) << "the note should have moved the reference";
  ASSERT_EQ(a.tuning1->hold, 1);

  // The no-pitch-bend switch pushes at once, without the tick's copy from the audio side first.
  a.tuning->opt_no_pitchbend = 1;
  a.manager->Data_manager_to_processor();
  EXPECT_EQ(a.tuning1->opt_no_pitchbend, 1);
  EXPECT_EQ(lirvane1->Ln_min, moved) << "a push must not take back the reference the playing moved";
  EXPECT_EQ(a.tuning1->key_n_ref.load(), key_n_ref);
  EXPECT_EQ(a.tuning1->hold, 1) << "nor the hold the bite turned on";

  // A tick brings the moved state over; a later push changes nothing of it.
  a.manager->Exchange();
  EXPECT_EQ(a.lattice->Ln_min, moved);
  EXPECT_EQ(a.tuning->hold, 1);
  a.tuning->ch_in = 3;
  a.manager->changed = 1;
  a.manager->Exchange();
  EXPECT_EQ(a.tuning1->ch_in, 3);
  EXPECT_EQ(lirvane1->Ln_min, moved);

  // What the user changes on the GUI side is written back.
  a.tuning->hold = 0;
  a.lattice->Ln_min = {0, 0, 1};
  a.lattice->X_ref = a.lattice->X0 + Pitch_x(a.lattice->Ln_min);
  a.lattice->dis_Ln_min = Dis(a.lattice->Ln_min);
  a.manager->changed = 1;
  a.manager->Exchange();
  EXPECT_EQ(lirvane1->Ln_min, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(lirvane1->X_ref, a.lattice->X_ref);
  EXPECT_EQ(a.tuning1->hold, 0);
}

TEST_F(Managers, GuiChangeWaitingForItsPushIsNotTakenBackByTheAudioSide) {
  Processor& a = Add();
  a.manager->Exchange();
  // A temperament shift clicked while a breath controller keeps the audio side changing.
  a.tuning->L_shift = {0, 1};
  a.tuning->key_ref = 62;
  a.manager->changed = 1;
  Block(a, {{0x90, 60, 90}, {0xB0, 2, 70}});
  ASSERT_GT(a.tuning1->changed.load(), 0);
  a.manager->Exchange();
  EXPECT_EQ(a.tuning1->L_shift, (std::vector<int>{0, 1}));
  EXPECT_EQ(a.tuning1->key_ref, 62);
  EXPECT_EQ(a.tuning->L_shift, (std::vector<int>{0, 1}));
  EXPECT_EQ(a.tuning->vel_last, 70) << "what the audio side moved still comes over";
}

TEST_F(Managers, PitchCopiesBothWays) {
  Processor& a = Add();
  a.pitch->fmin = 300.0;
  a.pitch->pos_max = 70;
  a.pitch->new_settings = 1;
  a.pitch1->new_analysis = 1;
  a.pitch1->pitch_detected = 69.5;
  a.pitch1->L_signal = {0.5, -0.25};
  a.manager->Exchange();
  EXPECT_EQ(a.pitch1->fmin, 300.0);
  EXPECT_EQ(a.pitch1->pos_max, 70);
  EXPECT_EQ(a.pitch->new_settings, 0);
  EXPECT_EQ(a.pitch->pitch_detected, 69.5);
  EXPECT_EQ(a.pitch->L_signal, (std::vector<double>{0.5, -0.25}));
  EXPECT_EQ(a.pitch->redraw, 1);
  EXPECT_EQ(a.pitch1->new_analysis, 0);
}

TEST_F(Managers, EmptyOrMissingChordKeepsTheNotesAndRefreshesTheVelocity) {
  Processor& a = Add();
  a.manager->play_chord();
  EXPECT_EQ(a.manager->vel_chord, 127) << "no note sounds";
  Play(a, {60}, 90);
  Play(a, {64}, 70);
  for (int index : {0, 5, -1}) {
    a.manager->chord = index;
    a.manager->play_chord();
    EXPECT_TRUE(a.manager->L_midi.empty()) << "chord " << index;
    EXPECT_EQ(a.manager->vel_chord, 70);
  }
  EXPECT_EQ(lirvane1->L_notes.size(), 2u);
}

TEST_F(Managers, ChordAlreadySoundingOnlyTakesTheChordVelocityThroughEachOwner) {
  Processor& a = Add();
  Processor& b = Add();
  Play(a, {60, 64});
  Play(b, {67});
  a.manager->Exchange();
  std::vector<Note> chord = Absolute(*a.lattice);
  for (Note& n : chord) n.vel = 100, n.owner = 0;  // as read from a chord-list file
  a.manager->L_chords.push_back(chord);
  a.manager->chord = 1;
  outputs.clear();

  a.manager->play_chord();
  EXPECT_EQ(a.manager->L_midi.size(), 4u) << "controllers 9 and 2 for each of A's two notes";
  EXPECT_EQ(b.manager->L_midi.size(), 2u) << "and for B's note, through B";
  for (const auto& list : {a.manager->L_midi, b.manager->L_midi})
    for (std::size_t i = 0; i < list.size(); i += 2) {
      EXPECT_EQ(list[i][1], 9);
      EXPECT_EQ(list[i + 1], (Bytes{0xB0, 2, 100}));
    }
  Blocks();
  EXPECT_EQ(lirvane1->L_notes.size(), 3u);
  for (const Note& n : lirvane1->L_notes) EXPECT_EQ(n.vel, 100);
  EXPECT_EQ(Count(a, 0x90) + Count(a, 0x80) + Count(b, 0x90) + Count(b, 0x80), 0) << "no note starts or ends";
  EXPECT_EQ(a.manager->vel_chord, 90);
}

TEST_F(Managers, AnotherChordEndsEachOtherNoteOnceThroughItsOwner) {
  Processor& a = Add();
  Processor& b = Add();
  Play(a, {60, 64});
  Play(b, {67});
  a.manager->Exchange();
  std::vector<Note> chord;
  for (const Note& n : Absolute(*a.lattice))
    if (n.key_in == 60) chord.push_back(n);
  Note octave = chord.at(0);
  octave.key_in = octave.key_out = 72;
  octave.L_n = octave.L_n + std::vector<int>{1};
  octave.pitch_n = octave.pitch_out = 72.0;
  chord.push_back(octave);
  a.manager->L_chords.push_back(chord);
  a.manager->chord = 1;

  a.manager->play_chord();
  Blocks();
  using Entry = std::tuple<int, int, int, std::vector<int>>;
  std::vector<Entry> expected;
  for (const Note& n : chord) expected.emplace_back(a.owner_id, n.ch_in, n.key_in, n.L_n);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Lattice_notes(), expected) << "exactly the chord sounds, started by the instance that played it";
  EXPECT_EQ(Count(b, 0x80, 67), 1) << "B's note ended by B's output";
  EXPECT_EQ(Count(b, 0x90, 67), 1) << "and not started again";
  EXPECT_EQ(Count(a, 0x90, 72), 1);
  EXPECT_EQ(Sounding_count(), 2);
}

TEST_F(Managers, TotalVolumeMovesEveryNoteByOneAmountThroughItsOwner) {
  Processor& a = Add();
  Processor& b = Add();
  a.manager->Set_total_volume(120);
  EXPECT_EQ(a.manager->vel_chord, 120) << "no note: only stored";
  EXPECT_TRUE(a.manager->L_midi.empty());

  Play(a, {60}, 40);
  Play(a, {67}, 100);
  Play(b, {64}, 60);
  a.manager->Exchange();
  outputs.clear();

  a.manager->Set_total_volume(90);
  EXPECT_EQ(a.manager->vel_chord, 67) << "the loudest note reaches 127, no more";
  EXPECT_EQ(a.manager->L_midi.size(), 4u);
  EXPECT_EQ(b.manager->L_midi.size(), 2u) << "B's note through B";
  Blocks();
  std::map<int, int> vel;  // key -> velocity on the shared lattice
  for (const Note& n : lirvane1->L_notes) vel[n.key_in] = n.vel;
  EXPECT_EQ(vel, (std::map<int, int>{{60, 67}, {64, 87}, {67, 127}}));
  // Each controller 2 leaves on the output channel of its own note, from the instance that plays it.
  std::map<std::pair<Processor*, int>, int> breath;  // (instance, channel) -> value
  for (Processor* p : {&a, &b})
    for (const Bytes& m : outputs[p])
      if ((m[0] & 0xF0) == 0xB0 && m[1] == 2) breath[{p, m[0] & 0x0F}] = m[2];
  std::map<std::pair<Processor*, int>, int> expected;
  for (const Note& n : lirvane1->L_notes) expected[{n.owner == a.owner_id ? &a : &b, n.ch_out}] = n.vel;
  EXPECT_EQ(breath, expected);
}

TEST_F(Managers, ResetAllNotesEndsEveryNoteOnceWhateverTheNumberOfInstances) {
  for (int n_instances : {1, 2, 3}) {
    SCOPED_TRACE(n_instances);
    for (int i = 0; i < n_instances; ++i) Play(Add(), {60, 64 + i});
    ASSERT_EQ(lirvane1->L_notes.size(), std::size_t(2 * n_instances));
    instances[0]->manager->Exchange();
    outputs.clear();

    // Pressed twice before any block: the second press must not restart what the first one ends.
    instances[0]->manager->Reset_all_notes();
    instances[n_instances - 1]->manager->Reset_all_notes();
    Blocks();
    EXPECT_TRUE(lirvane1->L_notes.empty()) << "the lattice is left empty";
    EXPECT_EQ(Sounding_count(), 0) << "every note-on got its note-off";
    for (auto& p : instances) {
      EXPECT_EQ(Count(*p, 0x80), 2);
      EXPECT_EQ(Count(*p, 0x90), 0) << "a release never starts a note";
      EXPECT_EQ(Count(*p, 0xB0, 120), 32) << "all sound off on every channel, for each press";
    }
    instances.clear();
    sounding.clear();
    outputs.clear();
  }
}

TEST_F(Managers, ResetNotesEndsOnlyThisInstancesNotes) {
  Processor& a = Add();
  Processor& b = Add();
  Play(a, {60});
  Play(b, {60, 64});
  a.manager->Exchange();
  a.manager->Reset_notes();
  EXPECT_TRUE(b.manager->L_midi.empty());
  Blocks();
  ASSERT_EQ(lirvane1->L_notes.size(), 2u);
  for (const Note& n : lirvane1->L_notes) EXPECT_EQ(n.owner, b.owner_id);
  EXPECT_EQ(Count(a, 0x80, 60), 1);
  EXPECT_EQ(Count(a, 0xB0, 120), 16);
  EXPECT_EQ(Count(b, 0xB0, 120), 0);
}

TEST_F(Managers, ReEmitChordRestartsEveryNoteThroughItsOwnerWithoutBends) {
  Processor& a = Add();
  Processor& b = Add();
  Play(a, {60, 64});
  Play(b, {67});
  a.manager->Exchange();
  const auto before = Lattice_notes();
  outputs.clear();

  a.tuning->opt_no_pitchbend = 1;  // what the no-pitch-bend switch does
  a.manager->Data_manager_to_processor();
  a.manager->Re_Emit_chord();
  b.manager->Re_Emit_chord();  // a second request before any block changes nothing
  Blocks();
  EXPECT_EQ(Lattice_notes(), before) << "the same notes sound again, each in its own instance";
  EXPECT_EQ(Sounding_count(), 3);
  EXPECT_EQ(Count(a, 0x80), 2);
  EXPECT_EQ(Count(a, 0x90), 2);
  EXPECT_EQ(Count(b, 0x80), 1);
  EXPECT_EQ(Count(b, 0x90), 1);
  for (const Bytes& m : outputs[&a]) {
    if ((m[0] & 0xF0) == 0xE0) {
      EXPECT_EQ((Bytes{m[1], m[2]}), (Bytes{0, 64})) << "A sends no bend now";
    }
  }
  // Without a position code in A's groups (A then reads none either), the re-sent notes still carry their
  // identity in, so the player's note-offs end them.
  a.tuning->opt_STM_mode = 2;
  a.manager->Exchange();
  a.manager->Re_Emit_chord();
  Blocks();
  ASSERT_EQ(lirvane1->L_notes.size(), 3u);
  EXPECT_EQ(Lattice_notes(), before) << "A reads the controller form it was sent, whatever form it sends";
  for (const Note& n : lirvane1->L_notes) EXPECT_EQ(n.key_out, n.key_in) << "a chord of plain keys keeps its keys";
  Block(a, {{0x80, 60, 0}, {0x80, 64, 0}});
  Block(b, {{0x80, 67, 0}});
  Blocks();
  EXPECT_TRUE(lirvane1->L_notes.empty());
  EXPECT_EQ(Sounding_count(), 0);
}

TEST_F(Managers, ResetPitchOnlyWithoutNotesAndAutomaticallyOnThe21stEmptyTick) {
  Processor& a = Add();
  Processor& b = Add();
  Play(a, {64});
  const std::vector<int> moved = lirvane1->Ln_min;
  ASSERT_NE(moved, std::vector<int>{0});
  a.manager->Reset_pitch();
  EXPECT_EQ(lirvane1->Ln_min, moved) << "a sounding note keeps the reference";

  Play(a, {64});  // the toggle ends it
  ASSERT_TRUE(lirvane1->L_notes.empty());
  ASSERT_EQ(lirvane1->Ln_min, moved);
  a.manager->opt_ajust_pitch = 0;
  for (int t = 0; t < 30; ++t) a.manager->Exchange();
  EXPECT_EQ(lirvane1->Ln_min, moved) << "the automatic reset is off";

  a.manager->opt_ajust_pitch = 1;
  a.manager->n_empty_ticks = 0;
  for (int t = 1; t <= 20; ++t) a.manager->Exchange();
  EXPECT_EQ(lirvane1->Ln_min, moved) << "not before the 21st empty tick";
  b.tuning1->changed = 0;
  a.manager->Exchange();
  EXPECT_EQ(lirvane1->Ln_min, std::vector<int>{0});
  EXPECT_EQ(lirvane1->X_ref, lirvane1->X0);
  EXPECT_EQ(lirvane1->dis_Ln_min, 0.0);
  EXPECT_EQ(a.tuning1->key_n_ref.load(), 60);
  EXPECT_EQ(b.tuning1->key_n_ref.load(), 60);
  EXPECT_EQ(b.tuning1->changed.load(), 1) << "every instance hears of it";
  EXPECT_EQ(a.netplot->reset_range, 1);
  EXPECT_EQ(a.manager->n_empty_ticks, 0);
}

// The open editor's controls, recorded.
struct Shown {
  static inline int hold = -1, colour = 0, vel_chord_refreshes = 0;
  static inline double lead = -1.0, bite = -1.0;
};
const manager_hub_ops recorder = {
    [](Com*, int hold) { Shown::hold = hold; },
    [](Com*, Manager_meter m, double v, int colour) {
      if (m == Meter_lead) Shown::lead = v;
      if (m == Meter_bite) Shown::bite = v, Shown::colour = colour;
    },
    [](Com*) { ++Shown::vel_chord_refreshes; },
};

TEST_F(Managers, OpenEditorShowsHoldMetersAndChordVelocity) {
  Processor& a = Add();
  int hub;  // stands for the editor's hub, which the recorder never reads
  a.manager->p_com = reinterpret_cast<Com*>(&hub);
  const manager_hub_ops* installed = manager_hub;
  manager_hub = &recorder;
  // Past the first threshold the bite turns hold on, past the second it turns it off again.
  struct Bite { int value, colour, hold; };
  for (Bite c : {Bite{0, int(0xFFFFFFFFu), -1}, Bite{30, int(0xFF00FF00u), 1}, Bite{127, int(0xFFFF0000u), 0}}) {
    Block(a, {{0xB0, 1, Bytes::value_type(c.value)}});
    a.manager->Exchange();
    EXPECT_EQ(Shown::colour, c.colour) << "bite " << c.value;
    EXPECT_DOUBLE_EQ(Shown::bite, c.value / 127.0);
    EXPECT_EQ(Shown::hold, c.hold) << "the toggle shows hold only when it changed";
  }
  Play(a, {60, 64});
  a.manager->Exchange();
  EXPECT_DOUBLE_EQ(Shown::lead, 2.0 / 30.0);
  a.manager->play_chord();
  EXPECT_EQ(Shown::vel_chord_refreshes, 1);
  manager_hub = installed;
}

}  // namespace
