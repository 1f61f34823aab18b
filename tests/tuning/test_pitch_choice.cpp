/*
 * Checks how a tuning picks the pitch of a key: the layout gives the key a pitch window, the
 * rational table is scanned inside it, and the entry least dissonant against the leading notes
 * wins. Bound ties a tuning to a lattice, so a test first sets leading notes and references and
 * then calls choose, which gathers the results. These are held against worked values, a
 * brute-force search of the whole table, and Reference_choice, a plain second implementation that
 * must agree to the bit. Fixed temperaments go through Get_pitch, which returns to the adaptive
 * choice when their table cannot be used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tuning/tuning.h"

using V = std::vector<int>;

namespace {
// 2^30 is the dissonance a search starts from, so getting it back means that no table entry was
// taken from the window.
constexpr double two_30 = 1073741824.0;

// A tuning bound to its own lattice; fp 1 takes the audio side's locked reads.
struct Bound {
  Lirvane lattice{1};
  Tuning t;
  explicit Bound(int fp, int i_dim = 4) : t(0, fp) {
    // The tuning keeps the address of this object's own lattice, so a Bound has to stay where it
    // was built.
    t.p_lirvane = &lattice;
    // A new tuning already holds the table for four dimensions; another dimension needs a rebuild
    // before the first choice.
    if (i_dim != 4) {
      t.i_dim = i_dim;
      t.Create_rational_table();
    }
  }
  void lead(V L_n, int key) {
    Note n;
    n.L_n = L_n;
    n.key_n = key;
    lattice.Add(n);
  }
  struct Choice {
    double pitch, dis, x_low, x_high;
    int level;
    V L_n;
    std::vector<Candidate> candidates;
  };
  Choice choose(int key, int layout, int collect = 0) {
    Choice c{};
    c.pitch = t.Choose_pitch(key, layout, c.L_n, c.dis, c.candidates, collect, c.x_low, c.x_high, c.level);
    return c;
  }
};

// The least dissonant entry of the window, found without the tuning's own machinery.
double brute_force_min_dis(const Tuning& t, const Lirvane& l, double x_low, double x_high) {
  double best = two_30;
  for (const V& L : t.TR_Ln) {
    double x = l.X_ref + Pitch_x(L);
    // The window is half-open: a pitch equal to x_low counts, one equal to x_high does not.
    if (x < x_low || x >= x_high) continue;
    double d = 0.0;
    int n_lead = 0;
    for (const Note& n : l.L_notes)
      if (n.lead == 1) d += Dis(L - n.L_n), n_lead++;
    // Without leading notes a position is measured against the reference itself, so 3/2 scores
    // log(2 * 3).
    if (n_lead == 0) d = Dis(L);
    best = std::min(best, d);
  }
  return best;
}
}  // namespace

TEST(PitchChoice, UnisonAndFifthWithoutLeadingNotes) {
  for (int fp : {0, 1}) {
    Bound b(fp);
    auto u = b.choose(60, 0);
    EXPECT_EQ(u.L_n, V{0});
    EXPECT_EQ(u.dis, 0.0);
    EXPECT_DOUBLE_EQ(u.pitch, 60.0);
    EXPECT_EQ(u.level, 1);
    auto f = b.choose(67, 0);
    EXPECT_EQ(f.L_n, (V{-1, 1}));
    EXPECT_NEAR(f.dis, std::log(6.0), 1e-12);
    EXPECT_NEAR(f.pitch, 67.0195500, 1e-6);
    EXPECT_NEAR(f.x_low, 66.5 + 1e-7, 1e-12);
    EXPECT_DOUBLE_EQ(f.x_high, 67.5);
  }
}

// Key 80 has the window 79.5 to 80.5, and 13/4 sounds at about 80.405. A scan that stopped short
// of the upper limit would miss it and could settle for 16/5 at 80.137, whose log(80) is worse
// than log(52).
TEST(PitchChoice, FractionsJustBelowTheUpperLimitAreConsidered) {
  Bound b(1, 0);
  auto c = b.choose(80, 0);
  AB f = Convert_Ln_to_AB(c.L_n);
  EXPECT_EQ(f.a, 13);
  EXPECT_EQ(f.b, 4);
  EXPECT_NEAR(c.dis, std::log(52.0), 1e-12);
}

TEST(PitchChoice, ChosenDissonanceIsTheWindowMinimum) {
  // Audio and GUI sides, every layout, with leading notes spread over the lattice.
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> e(-2, 2);
  for (int fp : {0, 1}) {
    Bound b(fp, fp == 1 ? 4 : 2);
    // The fourth exponent is halved with integer division, so it is -1, 0 or 1 and is 0 for three
    // of the five drawn values.
    for (int n = 0; n < 5; n++) b.lead({e(rng), e(rng), e(rng), e(rng) / 2}, 60);
    b.lattice.L_notes[1].lead = 0;  // a following note does not count
    for (int layout = 0; layout <= 4; layout++)
      for (int key = 48; key < 73; key++) {
        auto c = b.choose(key, layout);
        // The comparison is exact, so the order in which the chosen dissonance is summed matters
        // as well as its value.
        EXPECT_EQ(c.dis, brute_force_min_dis(b.t, b.lattice, c.x_low, c.x_high)) << layout << " " << key;
        EXPECT_NEAR(c.pitch, b.lattice.X_ref + Pitch_x(c.L_n), 1e-9);
        EXPECT_GE(c.pitch, c.x_low);
        EXPECT_LT(c.pitch, c.x_high);
        EXPECT_EQ(b.t.Get_dissonance_wrt_List(c.L_n), c.dis);
      }
  }
}

TEST(PitchChoice, LayoutWindows) {
  Bound b(0);
  struct Case {
    int key, layout;
    double centre, w;
  };
  // Layout 1 moves odd keys up (61 to 62), layout 2 moves to the nearest multiple of 3 (61 to 60,
  // 62 to 63), and layout 4 lowers the keys at 4 and 7 semitones above C by one (64 to 63, 67 to
  // 66). An unknown layout such as 9 gets the half-semitone window of layout 0.
  const Case cases[] = {
      {61, 1, 62, 1.0}, {62, 1, 62, 1.0}, {61, 2, 60, 1.5}, {62, 2, 63, 1.5}, {64, 3, 64, 2.0},
      {67, 4, 66, 1.5}, {64, 4, 63, 1.5}, {69, 4, 69, 1.5}, {75, 0, 75, 0.5}, {75, 9, 75, 0.5},
  };
  for (const Case& c : cases) {
    auto r = b.choose(c.key, c.layout);
    EXPECT_EQ(r.level, 1);
    EXPECT_NEAR(r.x_low, c.centre - c.w + 1e-7, 1e-12) << c.key << " " << c.layout;
    EXPECT_NEAR(r.x_high, c.centre + c.w, 1e-12) << c.key << " " << c.layout;
  }
  b.t.key_n_ref = 67;  // the reference key is adjusted like the key: 66 for layout 4
  auto r = b.choose(69, 4);
  EXPECT_NEAR(r.x_high, 60 + 69 - 66 + 1.5, 1e-12);
}

TEST(PitchChoice, KeysBetweenTheirNeighbours) {
  Bound b(0);
  struct Case {
    int key, layout, level, below, above;
  };
  // A level is not the depth of the chain of neighbours. In layout 4, key 65 has level 2 but needs
  // 66, which has level 3 and needs 68, which in turn lies between 67 and 69.
  const Case cases[] = {{61, 3, 3, 60, 62}, {62, 3, 2, 60, 64}, {70, 3, 2, 68, 72}, {71, 4, 2, 70, 72},
                        {66, 4, 3, 64, 68}, {65, 4, 2, 64, 66}};
  for (const Case& c : cases) {
    auto r = b.choose(c.key, c.layout);
    EXPECT_EQ(r.level, c.level) << c.key;
    // The window limits are the neighbours' chosen pitches moved inwards by 0.0001, so the key can
    // never take the same pitch as a neighbour.
    EXPECT_DOUBLE_EQ(r.x_low, b.t.Choose_pitch(c.below, c.layout) + 0.0001) << c.key;
    EXPECT_DOUBLE_EQ(r.x_high, b.t.Choose_pitch(c.above, c.layout) - 0.0001) << c.key;
    EXPECT_GT(r.pitch, r.x_low);
    EXPECT_LT(r.pitch, r.x_high);
  }
}

TEST(PitchChoice, NegativeKeysAndWindowsBeyondTheTableEndCleanly) {
  Bound b(1);
  // Remainders of negative keys must be brought into 0 to 11: -1 counts as 11, whereas the plain
  // C++ remainder gives -1 and would match none of the key classes.
  for (int layout : {3, 4})
    for (int key : {-1, -5, -11, -12, -30}) {
      auto r = b.choose(key, layout);  // returns: the chain of neighbours ends at keys with windows
      EXPECT_GE(r.level, 1);
      EXPECT_LT(r.x_low, r.x_high);
      EXPECT_GE(r.pitch, r.x_low) << key << " " << layout;
      EXPECT_LT(r.pitch, r.x_high) << key << " " << layout;
    }
  const double top = 60.0 + b.t.TR_x.back(), bottom = 60.0 + b.t.TR_x.front();
  // Key 260 asks for 200 semitones above the reference, but the table ends below 132. The scan
  // start is clamped to the last entry, nothing lies in the window, and that entry comes back with
  // the starting dissonance.
  auto high = b.choose(60 + 200, 0);
  EXPECT_EQ(high.L_n, b.t.TR_Ln.back());
  EXPECT_EQ(high.dis, two_30);
  EXPECT_DOUBLE_EQ(high.pitch, top);
  auto low = b.choose(60 - 200, 0);
  EXPECT_EQ(low.L_n, b.t.TR_Ln.front());
  EXPECT_DOUBLE_EQ(low.pitch, bottom);
  EXPECT_DOUBLE_EQ(b.t.Choose_pitch(60 + 200, 3), top);
}

TEST(PitchChoice, SecondChoiceAndOtherSelections) {
  Bound b(0);
  b.t.opt_select = 2;
  auto c = b.choose(67, 0, 1);
  ASSERT_GE(c.candidates.size(), 2u);
  std::vector<Candidate> sorted = c.candidates;
  // A stable sort leaves equal dissonances in scan order. This matches a scan that replaces an
  // entry only for a strictly smaller value.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Candidate& x, const Candidate& y) { return x.dis < y.dis; });
  EXPECT_EQ(c.L_n, sorted[1].L_n);
  EXPECT_EQ(c.dis, sorted[1].dis);
  // Any other selection leaves the caller's position and dissonance as they were.
  b.t.opt_select = 0;
  V L{2};
  double dis = 1.5, lo, hi;
  int level;
  std::vector<Candidate> none;
  double p = b.t.Choose_pitch(67, 0, L, dis, none, 0, lo, hi, level);
  EXPECT_EQ(L, V{2});
  EXPECT_EQ(dis, 1.5);
  // The pitch is still computed, from the position the caller passed in: {2} is 4/1, two octaves
  // above 60.
  EXPECT_DOUBLE_EQ(p, 84.0);
  // A window with a single entry: the second choice is the first scanned entry at 2^30.
  Bound s(0);
  s.t.opt_select = 2;
  s.t.N_per_semitone = 1;
  // The positions, their pitches and the density are replaced together, because the scan derives
  // its start index from the density. Only {0} lies in the window; when it becomes the best, the
  // second place inherits the initial index 0 and its 2^30.
  s.t.TR_Ln = {{-1}, {0}, {1}};
  s.t.TR_x = {-12.0, 0.0, 12.0};
  auto one = s.choose(60, 0);
  EXPECT_EQ(one.L_n, V{-1});
  EXPECT_EQ(one.dis, two_30);
}

TEST(PitchChoice, CollectedCandidatesAscendWithAbsolutePitch) {
  Bound b(0);
  b.lead({0, 1}, 67);  // the reference moves: X_ref 79.0196
  b.t.key_n_ref = 67;
  // Key 72 is five semitones above the reference key, so the window is centred on 84.0196 and not
  // on 72.
  auto c = b.choose(72, 0, 1);
  ASSERT_FALSE(c.candidates.empty());
  for (std::size_t i = 0; i < c.candidates.size(); i++) {
    const Candidate& k = c.candidates[i];
    EXPECT_NEAR(k.pitch, b.lattice.X_ref + Pitch_x(k.L_n), 1e-9);
    EXPECT_GE(k.pitch, c.x_low);
    EXPECT_LT(k.pitch, c.x_high);
    if (i > 0) {
      EXPECT_LT(c.candidates[i - 1].pitch, k.pitch);
    }
    EXPECT_EQ(k.dis, b.t.Get_dissonance_wrt_List(k.L_n));
  }
  bool chosen_is_candidate = false;
  for (const Candidate& k : c.candidates) chosen_is_candidate |= k.L_n == c.L_n && k.dis == c.dis;
  EXPECT_TRUE(chosen_is_candidate);
}

TEST(PitchChoice, FixedTemperament) {
  Bound b(1);
  b.t.temperament = 4;  // Zarlino
  struct Case {
    int key;
    V position;  // absolute, before the shift
  };
  // Keys below the reference use floor division: 59 is one octave down plus entry 11, so 15/8 {-3,
  // 1, 1} becomes {-4, 1, 1}, and 47 loses one more octave.
  const Case cases[] = {{60, {0}}, {64, {-2, 0, 1}}, {59, {-4, 1, 1}}, {72, {1}}, {47, {-5, 1, 1}}, {71, {-3, 1, 1}}};
  for (const Case& c : cases) {
    V L;
    double dis;
    double p = b.t.Get_pitch(c.key, L, dis);
    EXPECT_EQ(L, c.position) << c.key;
    EXPECT_NEAR(dis, Dis(c.position), 1e-12);
    EXPECT_NEAR(p, 60.0 + Pitch_x(c.position), 1e-9);
  }
  // With a shift and a moved reference: the pitch follows the shift, the position is relative.
  V step{0, 1};
  b.t.Temperament_shift(step);  // key_ref 67, shift {-1, 1}
  b.lead({0, 0, 1}, 64);
  V L;
  double dis;
  double p = b.t.Get_pitch(67 + 4, L, dis);
  EXPECT_NEAR(p, 60.0 + Pitch_x(V{-3, 1, 1}), 1e-9);  // 5/4 above the fifth
  // The absolute position {-3, 1, 1} minus the leading note {0, 0, 1} leaves {-3, 1, 0}, and the
  // trailing zero is dropped. The dissonance is that of the table entry 5/4, before shift and
  // reference are applied.
  EXPECT_EQ(L, (V{-3, 1}));
  EXPECT_NEAR(dis, Dis(V{-2, 0, 1}), 1e-12);
}

TEST(PitchChoice, UnusableTemperamentFallsBackToTheAdaptiveChoice) {
  Bound b(0);
  V L;
  double dis;
  double adaptive = b.t.Get_pitch(67, L, dis);
  // The table list has nine entries, so 9 and 42 lie past its end and -3 before its start.
  for (int k : {9, 42, -3}) {
    b.t.temperament = k;
    EXPECT_DOUBLE_EQ(b.t.Get_pitch(67, L, dis), adaptive) << k;
  }
  b.t.temperament = 1;
  b.t.L_temperaments[1].resize(5);  // a damaged imported table
  EXPECT_DOUBLE_EQ(b.t.Get_pitch(67, L, dis), adaptive);
}

namespace {
// The pitch choice as first built: every scan takes its own look at the lattice, every candidate's
// dissonance is summed note by note, every neighbour is chosen again wherever a window needs it.
struct Reference_choice {
  const Tuning& t;
  const Lirvane& l;
  // Both positions are padded with zeros to N_primes. The terms are added prime by prime within a
  // note and then note by note; floating-point sums depend on that order, so changing it can break
  // the equality to the bit.
  double Dis_wrt_lead(const V& L) const {
    std::array<int, N_primes> c{};
    for (std::size_t i = 0; i < L.size() && i < c.size(); i++) c[i] = L[i];
    double d = 0.0;
    int n = 0;
    for (const Note& note : l.L_notes) {
      if (note.lead != 1) continue;
      std::array<int, N_primes> p{};
      for (std::size_t i = 0; i < note.L_n.size() && i < p.size(); i++) p[i] = note.L_n[i];
      double dj = 0.0;
      for (std::size_t i = 0; i < p.size(); i++) dj += std::abs(c[i] - p[i]) * Dis_p[i];
      d += dj;
      n++;
    }
    return n ? d : Dis(L);
  }
  void Window(int key, int layout, double& lo, double& hi, int& level) const {
    auto mod = [](int x, int m) { return ((x % m) + m) % m; };
    int r = mod(key, 12), k = key, k_ref = t.key_n_ref;
    double w = 0.5;
    bool own = true;
    if (layout == 1) {
      w = 1.0;
      k += r % 2;
      k_ref += mod(k_ref, 12) % 2;
    } else if (layout == 2) {
      w = 1.5;
      // Keys one above a multiple of 3 go down and keys two above go up, so three neighbouring
      // keys share one centre.
      auto to3 = [&](int x) { return mod(x, 3) == 1 ? x - 1 : mod(x, 3) == 2 ? x + 1 : x; };
      k = to3(k);
      k_ref = to3(k_ref);
    } else if (layout == 3) {
      w = 2.0;
      own = r == 0 || r == 4 || r == 8;
      level = (r == 2 || r == 6 || r == 10) ? 2 : 3;
    } else if (layout == 4) {
      w = 1.5;
      own = r == 0 || r == 4 || r == 7 || r == 9;
      level = (r == 2 || r == 5 || r == 11) ? 2 : 3;
      // The lowered centres lie at 0, 3, 6 and 9 semitones, so windows of 1.5 to each side cover
      // the octave without gaps. The reference key needs the same change, or every window would be
      // displaced by one semitone.
      if (r == 4 || r == 7) k--;
      if (mod(k_ref, 12) == 4 || mod(k_ref, 12) == 7) k_ref--;
    }
    if (own) {
      level = 1;
      lo = l.X_ref + k - k_ref - w + 0.0000001;
      hi = l.X_ref + k - k_ref + w;
      return;
    }
    // The steps lead to keys that have their own window, which ends the recursion: 61 in layout 3
    // asks for 60 and 62, and 62 asks for 60 and 64.
    int step = (r == 2 || r == 6 || r == 10) ? 2 : 1;
    lo = Choose(key - step, layout).pitch + 0.0001;
    hi = Choose(key + step, layout).pitch - 0.0001;
  }
  Bound::Choice Choose(int key, int layout) const {
    Bound::Choice c{};
    Window(key, layout, c.x_low, c.x_high, c.level);
    double lo = c.x_low - l.X_ref, hi = c.x_high - l.X_ref;
    int n = int(t.TR_Ln.size());
    // Unison sits at index n / 2 with N_per_semitone entries to each semitone, so the index is
    // estimated and started 5 early. For key 67 with 20 per semitone, lo is 6.5 and s is 130 +
    // 2640 - 5 = 2765; the pitch tests in the loop decide what counts.
    int s = int(lo * t.N_per_semitone + (n / 2) - 5.0);
    int first = std::min(std::max(s, 0), n - 1);
    int last = std::min(int((c.x_high - c.x_low) * t.N_per_semitone + s + 10.0), n - 1);
    int i1 = first, i2 = first;
    double d1 = two_30, d2 = two_30;
    for (int i = first; i <= last; i++) {
      double x = t.TR_x[std::size_t(i)];
      if (x < lo) continue;
      if (x >= hi) break;
      double d = Dis_wrt_lead(t.TR_Ln[std::size_t(i)]);
      // Strict comparisons keep the lower pitch on a tie, and a beaten best moves to second place
      // instead of being lost.
      if (d < d1) {
        i2 = i1, d2 = d1, i1 = i, d1 = d;
      } else if (d < d2) {
        i2 = i, d2 = d;
      }
    }
    if (t.opt_select == 1 || t.opt_select == 2) {
      c.L_n = t.TR_Ln[std::size_t(t.opt_select == 1 ? i1 : i2)];
      c.dis = t.opt_select == 1 ? d1 : d2;
    }
    c.pitch = l.X_ref + Pitch_x(c.L_n);
    return c;
  }
};
}  // namespace

TEST(PitchChoice, SameChoicesAsNoteByNoteSums) {
  // Random lattices, leading and following notes, some far out on the lattice, every layout, both
  // selections and the tables of three dimensions (and one with an exponent past the tabulated ones):
  // every figure the choice gives back equals the first implementation's, to the bit.
  std::mt19937 rng(37);
  std::uniform_int_distribution<int> small(-4, 4), far(-40, 40), count(0, 40), key(20, 110), one_in(0, 9);
  int compared = 0, equal = 0;
  // The entry -1 stands for four dimensions with one planted table entry. TR_x is left alone, so
  // that entry is still scanned at its old pitch, by both implementations alike.
  for (int i_dim : {4, 2, 0, -1}) {
    Bound b(1, i_dim < 0 ? 4 : i_dim);
    if (i_dim < 0) b.t.TR_Ln[std::size_t(b.t.TR_Ln.size() / 2 + 3)] = {-20, 0, 0, 0, 0, 0, 0, 1};
    for (int situation = 0; situation < 40; situation++) {
      b.lattice.L_notes.clear();
      // Every eighth situation has no notes at all, which covers the dissonance measured without
      // leading notes.
      const int n = situation % 8 == 0 ? 0 : count(rng);
      for (int j = 0; j < n; j++) {
        Note note;
        note.lead = one_in(rng) == 0 ? 0 : 1;
        for (int p = 0; p < 6; p++) note.L_n.push_back(one_in(rng) == 0 ? far(rng) : small(rng));
        b.lattice.L_notes.push_back(note);
      }
      b.lattice.X_ref = 60.0 + small(rng) + 0.01 * small(rng);
      b.t.key_n_ref = 60 + small(rng);
      b.t.opt_select = situation % 5 == 4 ? 2 : 1;
      const Reference_choice reference{b.t, b.lattice};
      for (int layout = 0; layout <= 4; layout++)
        for (int k = 0; k < 6; k++) {
          const int note_key = key(rng);
          auto want = reference.Choose(note_key, layout);
          auto got = b.choose(note_key, layout);
          compared++;
          // The short form of Choose_pitch must give the same pitch too. Matches are counted over
          // all 4800 comparisons, so a failure is reported once with the number that agree.
          equal += want.pitch == got.pitch && want.dis == got.dis && want.L_n == got.L_n &&
                   want.x_low == got.x_low && want.x_high == got.x_high && want.level == got.level &&
                   b.t.Choose_pitch(note_key, layout) == want.pitch;
        }
    }
  }
  EXPECT_EQ(equal, compared);
}
