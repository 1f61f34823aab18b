/*
 * Exercises the lattice of sounding notes that several instances share: arrivals, departures,
 * velocity changes and ownership. A stored position L_n is relative to Ln_min, so the absolute
 * position is Ln_min + L_n, and stored values shift whenever the reference moves to another note.
 * Changes are passed on to the tunings registered in L_tunings1, whose changed and key_n_ref the
 * tests read. expect_consistent() recomputes the dissonances from the notes alone, to compare with
 * the values the lattice holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "tuning/lirvane.h"
#include "tuning/tuning.h"

using V = std::vector<int>;

namespace {
// L_n is taken by Add as relative to the Ln_min in force at that call, so the same argument can
// mean another absolute place later.
Note make_note(int ch_in, int key_in, V L_n, int lead = 1, int owner = 0) {
  Note n;
  n.ch_in = ch_in;
  n.key_in = key_in;
  n.key_n = key_in;
  n.L_n = L_n;
  n.lead = lead;
  n.owner = owner;
  n.ch_out = ch_in;
  n.key_out = key_in;
  return n;
}

// A shared lattice with two registered audio-side tunings, as two instances would have.
class SharedLattice : public ::testing::Test {
 protected:
  Lirvane lattice{1};
  Tuning t0{0, 1}, t1{1, 1};
  std::ostringstream out;
  std::streambuf* old_cout = nullptr;

  void SetUp() override {
    // The list holds plain pointers to fixture members, so TearDown has to empty it before they
    // are destroyed.
    L_tunings1 = {&t0, &t1};
    // Cleared here so that a raised flag can only come from the test itself.
    t0.changed = 0;
    t1.changed = 0;
    old_cout = std::cout.rdbuf(out.rdbuf());
  }
  void TearDown() override {
    std::cout.rdbuf(old_cout);
    L_tunings1.clear();
  }
  V absolute(const Note& n) const { return lattice.Ln_min + n.L_n; }
};

// The bookkeeping the lattice must keep, recomputed from scratch.
void expect_consistent(const Lirvane& l) {
  double tot = 0.0;
  for (std::size_t i = 0; i < l.L_notes.size(); i++) {
    double d = 0.0;
    // A following note receives dissonance from the leading notes but gives none, so lead is
    // tested on the other note and not on this one.
    for (std::size_t j = 0; j < l.L_notes.size(); j++)
      if (j != i && l.L_notes[j].lead == 1) d += Dis(l.L_notes[i].L_n - l.L_notes[j].L_n);
    EXPECT_NEAR(l.L_notes[i].dis, d, 1e-9) << "note " << i;
    if (l.L_notes[i].lead == 1)
      for (std::size_t j = i + 1; j < l.L_notes.size(); j++)
        if (l.L_notes[j].lead == 1) tot += Dis(l.L_notes[i].L_n - l.L_notes[j].L_n);
  }
  EXPECT_NEAR(l.dis_tot, tot, 1e-9);
  EXPECT_NEAR(l.X_ref, l.X0 + Pitch_x(l.Ln_min), 1e-12);
}
}  // namespace

TEST_F(SharedLattice, FirstLeadingNoteBecomesTheReference) {
  // The note is given at {0, 1} but stored as {0}, because the reference moves onto it: X_ref
  // becomes 60 + 19.01955 = 79.01955.
  lattice.Add(make_note(0, 67, {0, 1}));
  ASSERT_EQ(lattice.L_notes.size(), 1u);
  EXPECT_EQ(lattice.L_notes[0].dis, 0.0);
  EXPECT_EQ(lattice.dis_tot, 0.0);
  EXPECT_EQ(lattice.Ln_min, (V{0, 1}));
  EXPECT_NEAR(lattice.X_ref, 79.0195500, 1e-6);
  EXPECT_NEAR(lattice.dis_Ln_min, std::log(3.0), 1e-12);
  EXPECT_EQ(lattice.L_notes[0].L_n, (V{0}));
  EXPECT_EQ(lattice.N_lead, 1);
  EXPECT_EQ(t0.key_n_ref, 67);
  EXPECT_EQ(t1.key_n_ref, 67);
  EXPECT_EQ(t0.changed, 1);
  EXPECT_EQ(t1.changed, 1);
}

TEST_F(SharedLattice, FifthAboveKeepsTheReferenceOnTheLowerExponent) {
  lattice.Add(make_note(0, 60, {0}));
  lattice.Add(make_note(0, 67, {-1, 1}));
  // Both notes have the same dissonance, log 2 + log 3 = log 6, so it cannot decide which one is
  // the reference. The tie goes to the note at the absolute position {0}, whichever arrived first.
  EXPECT_NEAR(lattice.L_notes[0].dis, std::log(6.0), 1e-12);
  EXPECT_NEAR(lattice.L_notes[1].dis, std::log(6.0), 1e-12);
  EXPECT_NEAR(lattice.dis_tot, std::log(6.0), 1e-12);
  EXPECT_EQ(lattice.N_lead, 2);
  EXPECT_EQ(lattice.L_notes[0].L_n, (V{0}));
  EXPECT_EQ(t0.key_n_ref, 60);
  // The same pair entered in the other order moves the reference to the note at {0}.
  Lirvane other(1);
  other.Add(make_note(0, 67, {-1, 1}));
  other.Add(make_note(0, 60, {1, -1}));
  EXPECT_EQ(other.Ln_min, (V{0}));
  EXPECT_EQ(other.L_notes[1].L_n, (V{0}));
  EXPECT_EQ(t0.key_n_ref, 60);
}

TEST_F(SharedLattice, FollowingNoteChangesNoOtherDissonanceNorTheReference) {
  lattice.Add(make_note(0, 60, {0}));
  lattice.Add(make_note(0, 64, {-2, 0, 1}));
  V ref = lattice.Ln_min;
  double tot = lattice.dis_tot, d0 = lattice.L_notes[0].dis, d1 = lattice.L_notes[1].dis;
  lattice.Add(make_note(1, 67, {-1, 1}, 0));
  // The follower is 3/2 above the first note, which gives log 6. From the second note, at 5/4, it
  // is {-1, 1} - {-2, 0, 1} = {1, 1, -1}, the ratio 6/5.
  EXPECT_NEAR(lattice.L_notes[2].dis, std::log(6.0) + Dis(V{1, 1, -1}), 1e-12);
  EXPECT_EQ(lattice.L_notes[0].dis, d0);
  EXPECT_EQ(lattice.L_notes[1].dis, d1);
  EXPECT_EQ(lattice.dis_tot, tot);
  EXPECT_EQ(lattice.Ln_min, ref);
  EXPECT_EQ(lattice.N_lead, 2);
  // With only a following note in the lattice, a candidate position has nothing to be measured
  // against and gets 0.
  Lirvane followers(1);
  followers.Add(make_note(0, 60, {0, 1}, 0));
  EXPECT_EQ(followers.Dis_A(V{0}), 0.0);
}

TEST_F(SharedLattice, EqualNotesKeepTheEarlierAsReference) {
  lattice.Add(make_note(0, 60, {0, 0, 1}));
  lattice.Add(make_note(1, 60, {0}));  // same place as the first, relative to the new reference
  lattice.Add(make_note(2, 72, {1}));  // an octave up: equal dis, larger octave exponent
  EXPECT_EQ(lattice.L_notes[0].L_n, (V{0}));
  EXPECT_EQ(lattice.L_notes[1].L_n, (V{0}));
  EXPECT_EQ(lattice.Ln_min, (V{0, 0, 1}));
}

TEST_F(SharedLattice, RemovingTheLastNoteKeepsTheReference) {
  lattice.Add(make_note(4, 67, {0, 1}));
  int ch_out = 0, key_out = 0;
  EXPECT_EQ(lattice.Remove(4, 67, ch_out, key_out), 1);
  EXPECT_EQ(ch_out, 4);
  EXPECT_EQ(key_out, 67);
  EXPECT_TRUE(lattice.L_notes.empty());
  // The place survives an empty lattice, so the next arrival is still measured from the last
  // reference.
  EXPECT_EQ(lattice.Ln_min, (V{0, 1}));
  EXPECT_NEAR(lattice.X_ref, 79.0195500, 1e-6);
  EXPECT_EQ(lattice.N_lead, 0);
  EXPECT_EQ(out.str(), "");
}

TEST_F(SharedLattice, RemovingAnAbsentNoteReportsAndRaisesChanged) {
  lattice.Add(make_note(0, 60, {0}));
  t0.changed = 0;
  int ch_out = 0, key_out = 0;
  EXPECT_EQ(lattice.Remove(0, 61, ch_out, key_out), 0);
  EXPECT_EQ(ch_out, -1);
  EXPECT_EQ(key_out, -1);
  EXPECT_EQ(lattice.L_notes.size(), 1u);
  EXPECT_EQ(out.str(), "Error: note off not found in the list, ch_in=0  key_in=61\n");
  EXPECT_EQ(t0.changed, 1);
}

TEST_F(SharedLattice, VelocityChangeOnlyRaisesChangedWhenANoteMatched) {
  lattice.Add(make_note(2, 60, {0}));
  // Set apart from the input channel 2, so the calls below show that output and input channel must
  // both match: (5, 3) leaves the note alone and (5, 2) changes it.
  lattice.L_notes[0].ch_out = 5;
  t0.changed = t1.changed = 0;
  lattice.Change_vel_for_notes_from_ch_out(5, 3, 90);
  EXPECT_EQ(t0.changed, 0);
  EXPECT_EQ(lattice.L_notes[0].vel, 0);
  lattice.Change_vel_for_notes_from_ch_out(5, 2, 90);
  EXPECT_EQ(lattice.L_notes[0].vel, 90);
  EXPECT_EQ(t1.changed, 1);
}

TEST_F(SharedLattice, OwnersTellTwoInstancesOnTheSameKeyApart) {
  int a = New_owner_id(), b = New_owner_id();
  EXPECT_GT(b, a);
  EXPECT_GT(a, 0);
  lattice.Add(make_note(0, 60, {0}, 1, a));
  lattice.Add(make_note(0, 60, {-2, 0, 1}, 1, b));  // the same key through another instance, a third above
  lattice.L_notes[1].ch_out = 9;
  EXPECT_EQ(lattice.Find_note(0, 60, b), 1);
  // Without an owner the search takes the first match on channel and key, whoever owns it.
  EXPECT_EQ(lattice.Find_note(0, 60), 0);
  lattice.Change_vel_for_notes_from_ch_out(0, 0, 77, b);
  EXPECT_EQ(lattice.L_notes[0].vel, 0);  // a's note also has ch_out 0, but is not b's
  int ch_out, key_out;
  EXPECT_EQ(lattice.Remove(0, 60, ch_out, key_out, b), 1);
  EXPECT_EQ(ch_out, 9);
  ASSERT_EQ(lattice.L_notes.size(), 1u);
  EXPECT_EQ(lattice.L_notes[0].owner, a);
  // The other instance still holds this key, yet b has no note left, so the removal fails instead
  // of taking a's note.
  EXPECT_EQ(lattice.Remove(0, 60, ch_out, key_out, b), 0);
  expect_consistent(lattice);
}

TEST_F(SharedLattice, NotesOfALeavingInstanceLeaveWithIt) {
  const int a = New_owner_id(), b = New_owner_id();
  lattice.Add(make_note(0, 60, {0}, 1, a));
  lattice.Add(make_note(0, 64, {-2, 0, 1}, 1, b));
  lattice.Add(make_note(0, 67, {-1, 1}, 0, a));
  lattice.Add(make_note(1, 70, {-2, 0, 0, 1}, 1, b));
  // Recorded as an absolute position, since removing b's notes may move the reference and rewrite
  // the stored L_n.
  V abs_kept = absolute(lattice.L_notes[0]);
  EXPECT_EQ(lattice.Remove_owner(b), 2);
  ASSERT_EQ(lattice.L_notes.size(), 2u);
  EXPECT_EQ(lattice.L_notes[0].owner, a);
  EXPECT_EQ(lattice.L_notes[1].owner, a);
  EXPECT_EQ(absolute(lattice.L_notes[0]), abs_kept);
  // Two notes stay, but the one at key 67 is a follower.
  EXPECT_EQ(lattice.N_lead, 1);
  expect_consistent(lattice);
  EXPECT_EQ(lattice.Remove_owner(b), 0);
}

TEST_F(SharedLattice, RandomArrivalsAndDeparturesKeepTheInvariants) {
  // A fixed seed makes a failing step repeatable.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> e(-2, 2), coin(0, 3), key(40, 80);
  std::vector<std::pair<Note, V>> sounding;  // with their absolute positions
  for (int step = 0; step < 400; step++) {
    // Below twelve notes an arrival is three times as likely as a departure; an empty lattice
    // forces an arrival and a full one a departure.
    if (sounding.size() < 12 && (sounding.empty() || coin(rng) != 0)) {
      V abs_pos{e(rng), e(rng), e(rng), e(rng) / 2};
      int k = key(rng);
      // Remove finds notes by channel and key, so a second note on the same pair would leave it
      // unclear which one departs.
      if (lattice.Find_note(step % 16, k) >= 0) continue;
      lattice.Add(make_note(step % 16, k, abs_pos - lattice.Ln_min, coin(rng) != 0 ? 1 : 0));
      // Kept in the order of L_notes: Add appends and a removal closes the gap, so the comparison
      // below can go by index.
      sounding.push_back({lattice.L_notes.back(), abs_pos});
    } else {
      std::size_t i = std::size_t(key(rng)) % sounding.size();
      int ch_out, key_out;
      ASSERT_EQ(lattice.Remove(sounding[i].first.ch_in, sounding[i].first.key_in, ch_out, key_out), 1);
      sounding.erase(sounding.begin() + long(i));
    }
    expect_consistent(lattice);
    ASSERT_EQ(lattice.L_notes.size(), sounding.size());
    int n_lead = 0;
    for (std::size_t i = 0; i < sounding.size(); i++) {
      // Adding {0} trims the four-element position: {1, 0, 0, 0} becomes {1}, the form absolute()
      // returns.
      EXPECT_EQ(absolute(lattice.L_notes[i]), sounding[i].second + V{0}) << "step " << step;
      n_lead += lattice.L_notes[i].lead;
    }
    // Followers never hold the reference, so some note at {0} can be demanded only while a leading
    // one sounds.
    if (n_lead > 0) {
      EXPECT_EQ(lattice.N_lead, n_lead);
      bool reference_sounds = false;
      for (const Note& n : lattice.L_notes) reference_sounds |= n.lead == 1 && n.L_n == V{0};
      EXPECT_TRUE(reference_sounds) << "step " << step;
    }
  }
}
