#include <gtest/gtest.h>

#include <algorithm>

#include "tuning/tuning.h"

using V = std::vector<int>;
using Bytes = std::vector<unsigned char>;

namespace {
// The GUI-side tuning with its lattice copy, as the manager's exchange leaves it.
struct Chord : ::testing::Test {
  Lirvane lattice{0};
  Tuning t{0, 0};
  static std::vector<int> released;  // owners of the notes handed to their owners
  static int own_owner;

  void SetUp() override {
    t.p_lirvane = &lattice;
    t.opt_avoid_same = 2;
    released.clear();
    own_owner = 1;
  }
  void TearDown() override { tuning_panel = nullptr; }

  // A sounding note of the channel, tuned by the pitch choice as the note treatment would.
  void play(int ch, int key, int vel, int owner = 1) {
    Note n;
    n.ch_in = ch;
    n.key_in = key;
    n.vel = vel;
    n.owner = owner;
    std::vector<Candidate> c;
    double lo, hi;
    int level;
    n.pitch_n = t.Choose_pitch(key, t.N_keys, n.L_n, n.dis, c, 0, lo, hi, level);
    lattice.Add(n);
  }
  std::string change() {
    testing::internal::CaptureStdout();
    t.Change_chord();
    return testing::internal::GetCapturedStdout();
  }
  // The tuning's own notes are those of owner `own_owner`; the others are handed to their owner.
  void with_owners() {
    static tuning_panel_ops panel{};
    panel.Release_to_owner = [](Tuning&, const Note& n) {
      if (n.owner == own_owner) return false;
      released.push_back(n.owner);
      return true;
    };
    tuning_panel = &panel;
  }
};
std::vector<int> Chord::released;
int Chord::own_owner = 1;
}  // namespace

TEST_F(Chord, MoveIsQueuedAsOrdinaryInputMidi) {
  play(2, 60, 90);
  t.ch_in = 2;
  t.shift_key_min = t.shift_key_max = 2;
  EXPECT_EQ(change(), "");
  std::lock_guard<std::mutex> lock(t.mtx_L_midi);
  EXPECT_EQ(t.L_midi, (std::vector<Bytes>{{0x82, 60, 127}, {0xB2, 2, 0}, {0x92, 62, 90}}));
}

TEST_F(Chord, NothingToMoveIsReported) {
  play(1, 60, 90);  // another channel
  EXPECT_EQ(change(), "tuning.cc, changechord(),  no candidat on ch_in=0\n");
  EXPECT_TRUE(t.L_midi.empty());

  // Only the note's own key tried, which keeps its present pitch.
  t.ch_in = 1;
  t.shift_key_min = t.shift_key_max = 0;
  EXPECT_EQ(change(), "tuning.cc, changechord(),  no candidat on ch_in=1\n");
  EXPECT_TRUE(t.L_midi.empty());
  t.opt_force_change = 0;  // now the same key may be struck again
  EXPECT_EQ(change(), "");
  EXPECT_EQ(t.L_midi.back(), (Bytes{0x91, 60, 90}));
}

TEST_F(Chord, RefusedOnTheAudioSide) {
  Tuning audio(0, 1);
  audio.p_lirvane = &lattice;
  play(0, 60, 90);
  testing::internal::CaptureStdout();
  audio.Change_chord();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error,  Tuning::Change_chord() is not supposed to be used by the processor (too slow). We return.\n");
  EXPECT_TRUE(audio.L_midi.empty());
}

TEST_F(Chord, KeysOutsideTheLayoutOrTheRangeAreNotTried) {
  play(0, 60, 90);
  t.shift_key_min = -3;
  t.shift_key_max = 3;
  struct Case {
    int N_keys, key_min, key_max;
    std::vector<int> allowed;
  } cases[] = {
      {0, 0, 127, {57, 58, 59, 61, 62, 63}},
      {1, 0, 127, {57, 62}},  // C, D, E, F, G, A only
      {2, 0, 127, {57}},          // C, E, G, A only
      {0, 59, 61, {59, 61}},
  };
  for (const Case& c : cases) {
    t.N_keys = c.N_keys;
    t.I_key_min = c.key_min;
    t.I_key_max = c.key_max;
    for (int rank = 0; rank < 8; rank++) {
      t.best_reson = rank;
      t.L_midi.clear();
      change();
      ASSERT_EQ(t.L_midi.size(), 3u);
      const int key = t.L_midi[2][1];
      EXPECT_TRUE(std::count(c.allowed.begin(), c.allowed.end(), key) == 1)
          << "layout " << c.N_keys << " rank " << rank << " gave key " << key;
    }
  }
}

// Alternatives ranked by the dissonance that the pitch choice gives them.
TEST_F(Chord, RankOfResonance) {
  play(0, 60, 90);
  play(0, 64, 80);
  t.shift_key_min = -2;
  t.shift_key_max = 2;
  // The ranking of the first note's alternatives, from the pitch choice itself.
  std::vector<std::pair<double, int>> ranked;
  for (int b : {58, 59, 61, 62}) {  // 60 keeps its pitch, 64 is the other note's key (allowed here)
    V L_n;
    std::vector<Candidate> c;
    double d, lo, hi;
    int level;
    t.Choose_pitch(b, 0, L_n, d, c, 0, lo, hi, level);
    ranked.push_back({d, b});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](auto& x, auto& y) { return x.first < y.first; });
  ASSERT_LT(ranked[0].first, ranked[3].first);
  struct Case {
    int best_reson, key;
  } cases[] = {{0, ranked[0].second}, {1, ranked[1].second}, {3, ranked[3].second}, {9, ranked[3].second},
               {-1, 58}};
  for (const Case& c : cases) {
    t.best_reson = c.best_reson;
    t.L_midi.clear();
    change();
    ASSERT_EQ(t.L_midi.size(), 3u);
    EXPECT_EQ(t.L_midi[0][1], 60);
    EXPECT_EQ(t.L_midi[2][1], c.key) << "best_reson " << c.best_reson;
  }
}

TEST_F(Chord, SameKeysAvoided) {
  play(0, 60, 90);
  play(0, 67, 80);  // a fifth above
  struct Case {
    int avoid, shift, old_key, new_key;
  } cases[] = {
      {1, -5, 67, 62},  // 60 -> 55 is a G like 67: the first note offers nothing
      {0, -5, 60, 55},  // only the exact key is avoided
      {0, 7, 67, 74},   // 60 -> 67 is the other note's key
      {1, 7, 67, 74},
      {2, 7, 60, 67},   // no restriction
  };
  for (const Case& c : cases) {
    t.opt_avoid_same = c.avoid;
    t.shift_key_min = t.shift_key_max = c.shift;
    t.L_midi.clear();
    change();
    ASSERT_EQ(t.L_midi.size(), 3u) << "avoid " << c.avoid << " shift " << c.shift;
    EXPECT_EQ(t.L_midi[0][1], c.old_key) << "avoid " << c.avoid << " shift " << c.shift;
    EXPECT_EQ(t.L_midi[2][1], c.new_key) << "avoid " << c.avoid << " shift " << c.shift;
  }
}

// Three notes on one channel, the last two of two instances on the same key; each moves up a tone, so the
// new keys are 62, 67, 67. The owner tells the records apart.
TEST_F(Chord, WhichNoteMoves) {
  with_owners();
  play(0, 60, 90, 1);
  play(0, 65, 80, 2);
  play(0, 65, 70, 3);
  t.shift_key_min = t.shift_key_max = 2;
  struct Case {
    int opt_candidate, released_owner;  // 0: the tuning's own note, ended on its own list
  } cases[] = {{0, 0}, {1, 3}, {2, 0}, {3, 2}, {7, 0}};
  for (const Case& c : cases) {
    t.opt_candidate = c.opt_candidate;
    t.L_midi.clear();
    released.clear();
    change();
    if (c.released_owner == 0) {
      EXPECT_TRUE(released.empty());
      EXPECT_EQ(t.L_midi, (std::vector<Bytes>{{0x80, 60, 127}, {0xB0, 2, 0}, {0x90, 62, 90}}));
    } else {
      EXPECT_EQ(released, std::vector<int>{c.released_owner}) << "opt_candidate " << c.opt_candidate;
      // The owner ends its note; this instance only starts the new key.
      EXPECT_EQ(t.L_midi, (std::vector<Bytes>{{0x90, 67, Bytes::value_type(c.released_owner == 2 ? 80 : 70)}}));
    }
  }
  t.opt_candidate = 4;  // a random one, every time one of the three
  for (int i = 0; i < 20; i++) {
    t.L_midi.clear();
    released.clear();
    change();
    ASSERT_FALSE(t.L_midi.empty());
    EXPECT_EQ(t.L_midi.size(), released.empty() ? 3u : 1u);
  }
}
