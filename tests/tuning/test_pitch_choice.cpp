#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tuning/tuning.h"

using V = std::vector<int>;

namespace {
constexpr double two_30 = 1073741824.0;

// A tuning bound to its own lattice; fp 1 takes the audio side's locked reads.
struct Bound {
  Lirvane lattice{1};
  Tuning t;
  explicit Bound(int fp, int i_dim = 4) : t(0, fp) {
    t.p_lirvane = &lattice;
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
    if (x < x_low || x >= x_high) continue;
    double d = 0.0;
    int n_lead = 0;
    for (const Note& n : l.L_notes)
      if (n.lead == 1) d += Dis(L - n.L_n), n_lead++;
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
    for (int n = 0; n < 5; n++) b.lead({e(rng), e(rng), e(rng), e(rng) / 2}, 60);
    b.lattice.L_notes[1].lead = 0;  // a following note does not count
    for (int layout = 0; layout <= 4; layout++)
      for (int key = 48; key < 73; key++) {
        auto c = b.choose(key, layout);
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
  const Case cases[] = {{61, 3, 3, 60, 62}, {62, 3, 2, 60, 64}, {70, 3, 2, 68, 72}, {71, 4, 2, 70, 72},
                        {66, 4, 3, 64, 68}, {65, 4, 2, 64, 66}};
  for (const Case& c : cases) {
    auto r = b.choose(c.key, c.layout);
    EXPECT_EQ(r.level, c.level) << c.key;
    EXPECT_DOUBLE_EQ(r.x_low, b.t.Choose_pitch(c.below, c.layout) + 0.0001) << c.key;
    EXPECT_DOUBLE_EQ(r.x_high, b.t.Choose_pitch(c.above, c.layout) - 0.0001) << c.key;
    EXPECT_GT(r.pitch, r.x_low);
    EXPECT_LT(r.pitch, r.x_high);
  }
}

TEST(PitchChoice, NegativeKeysAndWindowsBeyondTheTableEndCleanly) {
  Bound b(1);
  for (int layout : {3, 4})
    for (int key : {-1, -5, -11, -12, -30}) {
      auto r = b.choose(key, layout);  // returns: the chain of neighbours ends at keys with windows
      EXPECT_GE(r.level, 1);
      EXPECT_LT(r.x_low, r.x_high);
      EXPECT_GE(r.pitch, r.x_low) << key << " " << layout;
      EXPECT_LT(r.pitch, r.x_high) << key << " " << layout;
    }
  const double top = 60.0 + b.t.TR_x.back(), bottom = 60.0 + b.t.TR_x.front();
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
  EXPECT_DOUBLE_EQ(p, 84.0);
  // A window with a single entry: the second choice is the first scanned entry at 2^30.
  Bound s(0);
  s.t.opt_select = 2;
  s.t.N_per_semitone = 1;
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
  EXPECT_EQ(L, (V{-3, 1}));
  EXPECT_NEAR(dis, Dis(V{-2, 0, 1}), 1e-12);
}

TEST(PitchChoice, UnusableTemperamentFallsBackToTheAdaptiveChoice) {
  Bound b(0);
  V L;
  double dis;
  double adaptive = b.t.Get_pitch(67, L, dis);
  for (int k : {9, 42, -3}) {
    b.t.temperament = k;
    EXPECT_DOUBLE_EQ(b.t.Get_pitch(67, L, dis), adaptive) << k;
  }
  b.t.temperament = 1;
  b.t.L_temperaments[1].resize(5);  // a damaged imported table
  EXPECT_DOUBLE_EQ(b.t.Get_pitch(67, L, dis), adaptive);
}
