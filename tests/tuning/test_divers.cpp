/*
 * Checks the arithmetic on lattice positions, which are vectors of integer exponents of the primes
 * 2, 3, 5 and so on, and then the helpers that split and trim text. Positions may differ in
 * length, so many cases turn on how missing exponents and trailing zeros are treated. Cases that
 * expect an error line run through captured(), which redirects std::cout for the length of one
 * call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tuning/divers.h"

using V = std::vector<int>;

namespace {
// Runs f with std::cout captured; returns what it printed.
template <class F>
std::string captured(F f) {
  std::ostringstream out;
  // The old buffer has to go back before `out` is destroyed, or std::cout would keep writing to a
  // dead buffer.
  std::streambuf* old = std::cout.rdbuf(out.rdbuf());
  f();
  std::cout.rdbuf(old);
  return out.str();
}
}  // namespace

TEST(LatticeArithmetic, SumDifferenceMinMaxTrimTrailingZeros) {
  EXPECT_EQ((V{1, 0, 2} + V{0, 0, -2}), (V{1}));
  // Trimming stops at one element, so a zero result is {0}; only two empty arguments give an empty
  // result.
  EXPECT_EQ((V{0} - V{0}), (V{0}));
  EXPECT_EQ((V{} + V{}), (V{}));
  EXPECT_EQ((V{3} - V{0, 1}), (V{3, -1}));
  EXPECT_EQ((V{0, 1} - V{0, 1, 0}), (V{0}));
  // An empty argument does not count as zeros here: the other argument comes back whole, where an
  // element-wise minimum with 0 would give {0}.
  EXPECT_EQ(Min(V{}, V{0, 2}), (V{0, 2}));
  EXPECT_EQ(Max(V{1, 0, 0}, V{}), (V{1, 0, 0}));  // a copy, not trimmed
  EXPECT_EQ(Min(V{1, 0, 0}, V{2}), (V{1}));
  // A missing exponent counts as 0: the maxima are 1, 2 and max(0, -1) = 0, and the last is
  // trimmed.
  EXPECT_EQ(Max(V{1, -3}, V{0, 2, -1}), (V{1, 2}));
}

TEST(LatticeArithmetic, InPlaceFormsMatchOperators) {
  const std::vector<std::pair<V, V>> cases = {
      {{1, 0, 2}, {0, 0, -2}}, {{}, {}}, {{3}, {0, 1}}, {{0, 1}, {0, 1, 0}}, {{-1, 1}, {2, -1, 0, 0, 1}}};
  for (const auto& c : cases) {
    V a = c.first;
    Add_in_place(a, c.second);
    EXPECT_EQ(a, c.first + c.second);
    a = c.first;
    Sub_in_place(a, c.second);
    EXPECT_EQ(a, c.first - c.second);
  }
}

TEST(LatticeArithmetic, EqualModOctavePadsArguments) {
  V a{5, 1}, b{-2, 1, 0};
  // The exponent of 2 is ignored, so 5 against -2 does not matter. The shorter argument is padded
  // in place, which is why both are named variables.
  EXPECT_EQ(Is_equal_mod_0(a, b), 1);
  EXPECT_EQ(a, (V{5, 1, 0}));
  V c{4}, d{};
  EXPECT_EQ(Is_equal_mod_0(c, d), 1);
  V e{0, 1}, f{0, 0, 1};
  EXPECT_EQ(Is_equal_mod_0(e, f), 0);
}

TEST(LatticeArithmetic, PitchDissonanceAndConstants) {
  EXPECT_NEAR(X_p[1], 19.0195500, 1e-6);
  EXPECT_NEAR(X_p[7], 50.9751302, 1e-6);
  EXPECT_NEAR(Dis_p[2], std::log(5.0), 1e-15);
  EXPECT_EQ(code_Midi_Ln[4], 53);
  EXPECT_DOUBLE_EQ(Pitch_x(V{0, 1}), X_p[1]);
  // A fifth, 3/2: -12 + 19.01955 semitones. Its dissonance adds the absolute exponents, log 2 +
  // log 3 = log 6.
  EXPECT_NEAR(Pitch_x(V{-1, 1}), 7.0195500, 1e-6);
  EXPECT_NEAR(Dis(V{-1, 1}), std::log(6.0), 1e-12);
  EXPECT_DOUBLE_EQ(Pitch_x(V{}), 0.0);
  EXPECT_DOUBLE_EQ(Dis_diff(V{2, -1, 1}, V{0, 1}), Dis(V{2, -1, 1} - V{0, 1}));
}

TEST(LatticeArithmetic, NineElementPositionIsRefusedWithOneLineEach) {
  const V nine(9, 1);
  // Starting values differ from the expected ones, so the test sees that a refusal really writes
  // 0, 0 and 1/1.
  double p = 1, d = 1;
  AB f{7, 7};
  std::string out = captured([&] {
    p = Pitch_x(nine);
    d = Dis(nine);
    f = Convert_Ln_to_AB(nine);
  });
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(f.a, 1);
  EXPECT_EQ(f.b, 1);
  EXPECT_EQ(out,
            "Error in divers.cc X(): size of L_n is too big: 9\n"
            "Error in  divers.cc: size of L_n is too big: 9\n"
            "Error in  Convert_Ln_to_AB(): size of L_n is too big: 9\n");
}

TEST(LatticeArithmetic, Fractions) {
  struct Case {
    V L;
    int a, b;
  };
  // Positive exponents multiply into a and negative ones into b: {-11, 7} is 3^7 = 2187 over 2^11
  // = 2048. 2^30 is the largest power of two an int holds.
  const Case cases[] = {{{-1, 1}, 3, 2}, {{2, 0, -1}, 4, 5}, {{}, 1, 1}, {{-11, 7}, 2187, 2048},
                        {{0, 0, 0, 0, 0, 0, 0, 1}, 19, 1}, {{30}, 1073741824, 1}};
  for (const Case& c : cases) {
    AB f = Convert_Ln_to_AB(c.L);
    EXPECT_EQ(f.a, c.a);
    EXPECT_EQ(f.b, c.b);
  }
  std::ostringstream os;
  os << AB{3, 2};
  EXPECT_EQ(os.str(), "3 2\n");
}

TEST(LatticeArithmetic, FractionBeyond32BitsIsZeroOverZeroWithMessage) {
  // 2^31 is one above the largest int, 3^20 is 3486784401, and the last case overflows in the
  // denominator only.
  for (const V& L : {V{31}, V{0, 20}, V{-5, 0, 0, 0, 0, 0, 0, -8}}) {
    AB f{};
    std::string out = captured([&] { f = Convert_Ln_to_AB(L); });
    EXPECT_EQ(f.a, 0);
    EXPECT_EQ(f.b, 0);
    EXPECT_NE(out.find("Convert_Ln_to_AB"), std::string::npos);
  }
}

TEST(PrimeLimit, Decomp) {
  // The second argument is how many primes may be used: 45 = 3*3*5 fits in the first three, 14
  // needs 7, the fourth. 0 lets 23 through, while -1 accepts 1 but not 2.
  EXPECT_EQ(decomp(45, 3), 1);
  EXPECT_EQ(decomp(14, 3), 0);
  EXPECT_EQ(decomp(23, 0), 1);
  EXPECT_EQ(decomp(1, -1), 1);
  EXPECT_EQ(decomp(2, -1), 0);
  EXPECT_EQ(decomp(0, 8), 0);
  EXPECT_EQ(decomp(19 * 17 * 4, 8), 1);
  EXPECT_EQ(decomp(19 * 17 * 4, 20), 1);  // more than eight primes asked: all eight
  EXPECT_EQ(decomp(23, 8), 0);
}

TEST(TextSplitting, Decompose) {
  using S = std::vector<std::string>;
  // Only text enclosed by two separators counts, so the leading x and the trailing c are dropped.
  EXPECT_EQ(Decompose("x;a ; b;c", ';'), (S{"a", "b"}));
  EXPECT_EQ(Decompose("abc", ';'), S{});
  EXPECT_EQ(Decompose(";a;;b;", ';'), (S{"a", "", "b"}));
  EXPECT_EQ(Decompose(";\ta ;", ';'), (S{"\ta"}));  // only spaces are trimmed
}

TEST(TextSplitting, Decompose3AndTrim) {
  using S = std::vector<std::string>;
  // An empty piece is dropped before trimming, but one made of spaces is kept as "". The piece
  // after the last separator keeps its spaces.
  EXPECT_EQ(Decompose3("a , b,, c ", ","), (S{"a", "b", " c "}));
  EXPECT_EQ(Decompose3("abc", ","), (S{"abc"}));
  EXPECT_EQ(Decompose3(", x", ","), (S{" x"}));
  EXPECT_EQ(Decompose3(" ,", ","), (S{""}));
  EXPECT_EQ(Decompose3("a::b", "::"), (S{"a", "b"}));
  EXPECT_EQ(Decompose3("a,b", ""), (S{"a,b"}));  // an empty separator ends instead of looping
  std::string s = " \t x y\t ";
  Enleve_espaces(s);
  EXPECT_EQ(s, "x y");
  s = " \t ";
  Enleve_espaces(s);
  EXPECT_EQ(s, "");
}
