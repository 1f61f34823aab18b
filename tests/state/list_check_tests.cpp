// The one check of the temperament and chord lists that a state or a list file brings.
#include <gtest/gtest.h>

#include <cmath>

#include "state/list_check.h"
#include "tuning/lirvane.h"

namespace {

using Temperaments = std::vector<std::vector<std::vector<int>>>;

// The smallest useful list: entry 0 is empty, which stands for the adaptive temperament, and entry
// 1 has 12 positions of three exponents each.
Temperaments Adaptive_and_fixed() { return {{}, Temperaments::value_type(12, std::vector<int>{1, 0, -1})}; }

// Each refused case departs from the rules in one respect, so the case name tells which check
// failed to act. The 1001 entries, for instance, come with 1001 names and an empty entry 0, which
// leaves only their number to object to.
TEST(ListCheck, TemperamentListsPassOrAreRefusedWhole) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
    Temperaments list;
    bool passes;
  } cases[] = {
      {"adaptive and one fixed", {"a", "b"}, Adaptive_and_fixed(), true},
      {"no entry", {}, {}, false},
      {"2 names for 3", {"a", "b"}, [] { auto l = Adaptive_and_fixed(); l.push_back(l[1]); return l; }(), false},
      {"a position in entry 0", {"a", "b"}, [] { auto l = Adaptive_and_fixed(); l[0].push_back({1}); return l; }(), false},
      {"11 positions", {"a", "b"}, [] { auto l = Adaptive_and_fixed(); l[1].pop_back(); return l; }(), false},
      {"9 exponents", {"a", "b"}, [] { auto l = Adaptive_and_fixed(); l[1][0].assign(9, 0); return l; }(), false},
      {"exponent 1000", {"a", "b"}, [] { auto l = Adaptive_and_fixed(); l[1][0][0] = -1000; return l; }(), true},
      {"exponent 10^9", {"a", "b"}, [] { auto l = Adaptive_and_fixed(); l[1][0][0] = 1000000000; return l; }(), false},
      {"1001 entries", std::vector<std::string>(1001, "t"), [] { Temperaments l(1001, Adaptive_and_fixed()[1]); l[0].clear(); return l; }(), false},
  };
  // The function returns the reason for a refusal, or a null pointer when the list passes.
  for (const Case& c : cases) EXPECT_EQ(Temperament_list_refusal(c.names, c.list) == nullptr, c.passes) << c.name;
}

TEST(ListCheck, ChordNotesStayWithinMidiAndFiniteNumbers) {
  Note ok;
  // Changes a copy of the default note and wraps it as the second chord; the first stays empty,
  // which is allowed.
  auto with = [&](auto change) {
    Note n = ok;
    change(n);
    return std::vector<std::vector<Note>>{{}, {n}};
  };
  const std::vector<std::string> names{"empty", "one"};
  // The baseline: if the unchanged note were refused, the refusals below would prove nothing.
  EXPECT_EQ(Chord_list_refusal(names, with([](Note&) {})), nullptr);
  EXPECT_NE(Chord_list_refusal(names, with([](Note& n) { n.ch_in = 16; })), nullptr);
  EXPECT_NE(Chord_list_refusal(names, with([](Note& n) { n.key_in = 128; })), nullptr);
  EXPECT_NE(Chord_list_refusal(names, with([](Note& n) { n.vel = -1; })), nullptr);
  EXPECT_NE(Chord_list_refusal(names, with([](Note& n) { n.pitch_n = std::nan(""); })), nullptr);
  // Every note here is a default one, so it is their number that is refused.
  EXPECT_NE(Chord_list_refusal(names, {{}, std::vector<Note>(129)}), nullptr);
  EXPECT_NE(Chord_list_refusal({"one"}, with([](Note&) {})), nullptr) << "as many names as chords";
}

TEST(ListCheck, ListTextsAreReadOnlyWhenWholeAndWithinTheirCount) {
  Temperaments l;
  EXPECT_TRUE(Read_temperament_list("vector<int>, size=1\nvector<int>, size=0\n\n", l));
  EXPECT_EQ(l.size(), 1u);
  // A huge count with no entries behind it must be refused rather than believed.
  EXPECT_FALSE(Read_temperament_list("vector<int>, size=2000000000\n", l));
  EXPECT_FALSE(Read_temperament_list("no count at all", l));
  EXPECT_FALSE(Read_temperament_list("size=2\nvector<int>, size=0\n", l)) << "an entry missing";
  // A list of size 0 is valid and must leave l empty, though l held an entry after the first read.
  EXPECT_TRUE(Read_temperament_list("size=0\n", l));
  EXPECT_TRUE(l.empty());
}

}  // namespace
