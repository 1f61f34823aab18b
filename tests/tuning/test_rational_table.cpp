/*
 * Checks the table of fractions that a tuning builds for its lattice dimension: 264 semitone bands
 * with a fixed number of fractions each, ordered by pitch around unison in the middle. The helpers
 * rebuild one shared tuning for a given dimension and turn a band back into readable fractions,
 * which are compared with known rows. Further tests cover repeated and simultaneous builds,
 * dimensions outside the range, and the comparison functions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <thread>

#include "tuning/tuning.h"

using V = std::vector<int>;

namespace {
std::string fraction(const V& L) {
  AB f = Convert_Ln_to_AB(L);
  return std::to_string(f.a) + "/" + std::to_string(f.b);
}

// The fractions of band k (k semitones above the reference), in search order: smallest denominators first
// at or below unison, smallest numerators first above it.
std::string band(const Tuning& t, int k) {
  int N = t.N_per_semitone;
  std::vector<AB> f;
  // The table starts 132 semitones below unison, so band k begins at index (132 + k) * N; band 7
  // with N = 4 covers indices 556 to 559.
  for (int i = (132 + k) * N; i < (133 + k) * N; i++) f.push_back(Convert_Ln_to_AB(t.TR_Ln[std::size_t(i)]));
  std::sort(f.begin(), f.end(), [k](const AB& x, const AB& y) {
    return k <= 0 ? (x.b != y.b ? x.b < y.b : x.a < y.a) : (x.a != y.a ? x.a < y.a : x.b < y.b);
  });
  std::string s;
  for (const AB& x : f) s += (s.empty() ? "" : " ") + std::to_string(x.a) + "/" + std::to_string(x.b);
  return s;
}

Tuning& tuning_with(int i_dim) {
  // One object serves every call, so a reference obtained earlier shows the new table after the
  // next call.
  static Tuning t(0, 0);
  t.i_dim = i_dim;
  t.Create_rational_table();
  return t;
}
}  // namespace

TEST(RationalTable, SizeCentreAndOrderForEveryDimension) {
  const int N_of[6] = {20, 4, 15, 20, 20, 20};
  // The longest position has one exponent for each prime up to this index: index 2 means 2, 3 and
  // 5, and index 7 reaches 19.
  const int max_prime_index[6] = {7, 2, 3, 4, 5, 6};
  for (int d = 0; d <= 5; d++) {
    Tuning& t = tuning_with(d);
    int N = N_of[d];
    EXPECT_EQ(t.N_per_semitone, N);
    ASSERT_EQ(int(t.TR_Ln.size()), 264 * N);
    // TR_size is not read from the tuning object and has to follow the latest build.
    EXPECT_EQ(TR_size, 264 * N);
    EXPECT_EQ(t.TR_Ln[std::size_t(132 * N)], V{0});
    std::size_t longest = 0;
    for (std::size_t i = 0; i < t.TR_Ln.size(); i++) {
      const V& L = t.TR_Ln[i];
      ASSERT_FALSE(L.empty());
      // Unison is written {0}, the one position allowed to end in a zero.
      if (L.size() > 1) {
        EXPECT_NE(L.back(), 0) << i;
      }
      longest = std::max(longest, L.size());
      EXPECT_DOUBLE_EQ(t.TR_x[i], Pitch_x(L));
      // The pitch choice stops scanning at the first pitch beyond its window, so one entry out of
      // order could hide later ones.
      if (i > 0) {
        EXPECT_LE(t.TR_x[i - 1], t.TR_x[i]) << "dim " << d << " index " << i;
      }
    }
    EXPECT_EQ(int(longest), max_prime_index[d] + 1) << d;
    // Each band holds exactly N fractions of its own semitone.
    for (int k : {-132, -1, 0, 7, 131}) {
      // The small allowance covers rounding at a band's lower edge, where 1/2048 sits at exactly
      // -132.
      EXPECT_GE(t.TR_x[std::size_t((132 + k) * N)], k - 1e-9);
      EXPECT_LT(t.TR_x[std::size_t((133 + k) * N - 1)], k + 1);
    }
  }
}

TEST(RationalTable, CheckRows) {
  struct Row {
    int i_dim, band;
    const char* fractions;
  };
  // The outermost bands are not mirror images. 1/2048 lies exactly at -132 and belongs to the
  // lowest band, but 2048/1 lies at 132, just outside the highest, so 15625/8 takes that place.
  const Row rows[] = {
      {1, 0, "1/1 25/24 81/80 128/125"},
      {1, -1, "24/25 80/81 125/128 128/135"},
      {1, 7, "3/2 25/16 125/81 128/81"},
      {1, 12, "2/1 25/12 81/40 135/64"},
      {1, 131, "1944/1 2000/1 2025/1 15625/8"},
      {1, -132, "1/1944 1/2000 1/2025 1/2048"},
      {0, 0, "1/1 18/17 19/18 20/19 21/20 22/21 25/24 26/25 27/26 28/27 33/32 34/33 35/34 36/35 39/38 40/39 45/44 "
             "49/48 50/49 51/49"},
      {4, 7, "3/2 11/7 14/9 20/13 25/16 32/21 39/25 49/32 50/33 52/33 54/35 55/36 63/40 65/42 75/49 77/50 81/52 "
             "84/55 91/60 98/65"},
  };
  for (const Row& r : rows) EXPECT_EQ(band(tuning_with(r.i_dim), r.band), r.fractions) << r.i_dim << " " << r.band;
}

TEST(RationalTable, DefaultTableAndRebuild) {
  Tuning t(0, 0);
  EXPECT_EQ(t.i_dim, 4);
  EXPECT_EQ(t.TR_Ln.size(), 5280u);
  EXPECT_EQ(fraction(t.TR_Ln[132 * 20 + 7 * 20]), "3/2");  // the lowest fraction of the fifth's band
  // A rebuild must replace the table, not append to it, and must give the same order again.
  auto first = t.TR_Ln;
  t.Create_rational_table();
  EXPECT_EQ(t.TR_Ln, first);
}

// Hosts create instances on any thread, and every Tuning builds a table when it is made.
TEST(RationalTable, BuildsOnSeveralThreadsAtOnceGiveTheSameTable) {
  Tuning reference(0, 0);
  // The slots exist before any thread starts and each thread fills its own, so the vector never
  // moves; reading waits until all are joined.
  std::vector<std::unique_ptr<Tuning>> made(8);
  std::vector<std::thread> threads;
  for (auto& t : made) threads.emplace_back([&t] { t = std::make_unique<Tuning>(0, 0); });
  for (auto& th : threads) th.join();
  for (auto& t : made) EXPECT_EQ(t->TR_Ln, reference.TR_Ln);
}

TEST(RationalTable, DimensionOutOfRangeIsClampedWithAMessage) {
  struct Case {
    int given, used;
  };
  for (Case c : {Case{-1, 0}, Case{-100, 0}, Case{6, 5}, Case{99, 5}}) {
    Tuning& t = tuning_with(4);
    std::ostringstream out;
    // The message goes to std::cout, so its buffer is swapped for the build alone and put back
    // before the local stream is destroyed.
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    t.i_dim = c.given;
    t.Create_rational_table();
    std::cout.rdbuf(old);
    EXPECT_EQ(t.i_dim, c.used);
    EXPECT_EQ(int(t.TR_Ln.size()), 264 * 20);
    EXPECT_NE(out.str().find("out of range"), std::string::npos);
  }
}

TEST(RationalTable, Comparators) {
  TR_record r32{3, 2}, r43{4, 3};
  EXPECT_EQ(cmp(&r32, &r43), 1);
  EXPECT_EQ(cmp(&r43, &r32), -1);
  // Equal fractions give -1, not 0.
  EXPECT_EQ(cmp(&r32, &r32), -1);
  EXPECT_TRUE(sort_Ln({-1, 1}, {1}));
  EXPECT_FALSE(sort_Ln({1}, {-1, 1}));
  // A sort needs a strict order, so {0} and the empty position, both unison, must not count as
  // below each other.
  EXPECT_FALSE(sort_Ln({0}, {}));  // equal pitch: false both ways
  EXPECT_FALSE(sort_Ln({}, {0}));
}
