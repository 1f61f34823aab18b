/*
 * Checks the conversion of a lattice position to bytes and back. Each exponent becomes a sign
 * byte, 1 for negative, then base-64 digits with the lowest first, then 112; zero has no digits.
 * The decoder reports trouble on the stream it is given and carries on, so the tests check both
 * the value and the message.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "tuning/midiseq.h"

using Bytes = std::vector<unsigned char>;
using V = std::vector<int>;

namespace {
V Decoded(const Bytes& bytes, std::string* lines = nullptr) {
  std::ostringstream out;
  V L = convert_MIDIseq_to_Ln(bytes, out);
  if (lines) *lines = out.str();
  return L;
}
}  // namespace

TEST(PositionBytes, EncodesSignDigitsLowestFirstAndTerminator) {
  // For example, -2000 is sign 1, then 16 and 31, since 16 + 31*64 = 2000. INT_MAX is five digits
  // of 63, which make 2^30 - 1, plus 1*64^5 = 2^30.
  const struct {
    V position;
    Bytes bytes;
  } cases[] = {
      {{}, {}},
      {{0}, {0, 112}},
      {{63}, {0, 63, 112}},
      {{64}, {0, 0, 1, 112}},
      {{-64}, {1, 0, 1, 112}},
      {{INT_MAX}, {0, 63, 63, 63, 63, 63, 1, 112}},
      {{-4, 3, -2, 1, 1000, -2000, 12345678},
       {1, 4, 112, 0, 3, 112, 1, 2, 112, 0, 1, 112, 0, 40, 15, 112, 1, 16, 31, 112, 0, 14, 5, 6, 47, 112}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(convert_Ln_to_MIDIseq(c.position), c.bytes);
    std::string lines;
    EXPECT_EQ(Decoded(c.bytes, &lines), c.position);
    EXPECT_EQ(lines, "");
  }
  EXPECT_EQ(Decoded(convert_Ln_to_MIDIseq({-INT_MAX})), V{-INT_MAX});
}

TEST(PositionBytes, BadSignKeepsThePreviousSignAndSaysSo) {
  std::string lines;
  // With no element before it, the bad sign falls back to plus.
  EXPECT_EQ(Decoded({2, 5, 112}, &lines), V{5});
  EXPECT_EQ(lines, "error in convert_MIDIseq_to_Ln(), sign = \x02? should be 0,1\n");
  // The sign is kept from the element before the bad one.
  EXPECT_EQ(Decoded({1, 3, 112, 7, 2, 112, 1, 3, 112}), (V{-3, -2, -3}));
}

TEST(PositionBytes, UnterminatedExponentIsDropped) {
  // The element cut off before its 112 is lost, but the finished one ahead of it stays.
  EXPECT_EQ(Decoded({0, 5, 112, 1, 3}), V{5});
  EXPECT_EQ(Decoded({0}), V{});
}

TEST(PositionBytes, OverlongMagnitudeStopsAtTheLargestIntWithAnErrorLine) {
  std::string lines;
  // Digits above 63 are still weighted by powers of 64, so seven of 127 go far past an int.
  EXPECT_EQ(Decoded({0, 127, 127, 127, 127, 127, 127, 127, 112}, &lines), V{INT_MAX});
  EXPECT_NE(lines.find("limited"), std::string::npos) << lines;
  EXPECT_EQ(Decoded({1, 127, 127, 127, 127, 127, 127, 127, 112}), V{-INT_MAX});
  // A thousand digits, zeros among them, and the next element is read as usual.
  Bytes many = {0};
  // Every third digit is 9 and the others are 0, so nonzero digits keep arriving long after the
  // limit is reached.
  for (int i = 0; i < 1000; ++i) many.push_back(i % 3 ? 0 : 9);
  many.insert(many.end(), {112, 1, 2, 112});
  EXPECT_EQ(Decoded(many), (V{INT_MAX, -2}));
  // Zero digits above the range add nothing: the value stands.
  EXPECT_EQ(Decoded({0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 112}, &lines), V{5});
  EXPECT_EQ(lines, "");
}

TEST(PositionBytes, SelfTestWritesThePositionTwiceIdentically) {
  std::ostringstream out;
  Test_convert_MIDIseq(out);
  const std::string list = "vector<T>, size=7\n-4\n3\n-2\n1\n1000\n-2000\n12345678\n";
  EXPECT_EQ(out.str(), "For the test, the next two list should be identical\nLn=" + list + "\nLn2=" + list + "\n");
}
