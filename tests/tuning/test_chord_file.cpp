// The chord-list file: the exact text of a written list, a round trip, and files whose layout breaks.
#include <gtest/gtest.h>

#include <sstream>

#include "tuning/chord_file.h"
#include "tuning/lirvane.h"

namespace {
using Chords = std::vector<std::vector<Note>>;
using Names = std::vector<std::string>;

std::string Written(const Names& names, const Chords& chords) {
  std::ostringstream os;
  Write_chord_file(os, names, chords);
  return os.str();
}

std::string Read(const std::string& text, Names& names, Chords& chords) {
  std::istringstream is(text);
  return Read_chord_file(is, names, chords);
}

Note Chord_note(int ch_in, int key, int vel, std::vector<int> L_n, double pitch) {
  Note n;
  n.ch_in = ch_in;
  n.key_in = n.key_n = n.key_out = key;
  n.vel = vel;
  n.L_n = std::move(L_n);
  n.pitch_n = n.pitch_out = pitch;
  n.dis = 3.58352;
  n.ch_out = ch_in + 1;
  n.lead = 0;
  n.col = int(0xff268bd2u);
  return n;
}

const char* const initial_list =
    "This file contains a list of chords.\n It is written automatically in manager.\n Do not edit it, except if "
    "you respect the conventions.\nvector<T>, size=1\nempty_chord\n\nvector<T>, size=1\n\n"
    "###########################\n  LIST OF NOTES \n\nsize=0\n###########################\n\n\n";

TEST(ChordFile, TheInitialListIsWrittenExactly) {
  EXPECT_EQ(Written({"empty chord"}, {{}}), initial_list);
}

TEST(ChordFile, ListsOfMixedLengthsReadBackWithRealsToSixDigits) {
  const Names names = {"empty chord", "C major", "x"};
  const Chords chords = {{},
                         {Chord_note(0, 60, 40, {0}, 60.0), Chord_note(1, 64, 60, {-2, 0, 1}, 63.8631371386),
                          Chord_note(0, 67, 100, {-1, 1}, 67.0195500087)},
                         {Chord_note(15, 127, 127, {3, -1000, 0, 0, 0, 0, 0, 1000}, 126.5)}};
  Names names_read;
  Chords chords_read;
  ASSERT_EQ(Read(Written(names, chords), names_read, chords_read), "");
  EXPECT_EQ(names_read, (Names{"empty_chord", "C_major", "x"}));
  ASSERT_EQ(chords_read.size(), chords.size());
  for (std::size_t c = 0; c < chords.size(); c++) {
    ASSERT_EQ(chords_read[c].size(), chords[c].size()) << "chord " << c;
    for (std::size_t i = 0; i < chords[c].size(); i++) {
      const Note &a = chords[c][i], &b = chords_read[c][i];
      EXPECT_EQ(std::tie(a.ch_in, a.key_in, a.vel, a.key_n, a.L_n, a.ch_out, a.key_out, a.lead, a.col),
                std::tie(b.ch_in, b.key_in, b.vel, b.key_n, b.L_n, b.ch_out, b.key_out, b.lead, b.col));
      EXPECT_NEAR(b.pitch_n, a.pitch_n, 1e-4 * std::abs(a.pitch_n)) << "six significant digits";
      EXPECT_NEAR(b.pitch_out, a.pitch_out, 1e-4 * std::abs(a.pitch_out));
      EXPECT_NEAR(b.dis, a.dis, 1e-5);
    }
  }
}

TEST(ChordFile, AnyHeaderWithoutEqualsSignReadsTheSame) {
  const std::string body = std::string(initial_list).substr(std::string(initial_list).find("vector"));
  for (const std::string& header : {std::string(), std::string("my chords\n"), std::string("a\nb\nc\nd\n")}) {
    Names names;
    Chords chords;
    EXPECT_EQ(Read(header + body, names, chords), "") << header;
    EXPECT_EQ(names, Names{"empty_chord"});
    EXPECT_EQ(chords.size(), 1u);
  }
}

TEST(ChordFile, BrokenLayoutsAreNamed) {
  const std::string good = Written({"a", "b"}, {{Chord_note(0, 60, 90, {0, 1}, 60.0)}, {}});
  auto cut = [&](const char* after) { return good.substr(0, good.find(after)); };
  auto replaced = [&](const std::string& what, const std::string& with) {
    std::string s = good;
    s.replace(s.find(what), what.size(), with);
    return s;
  };
  const struct {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"empty", "", "no count of names"},
      {"header only", "This file contains a list of chords.\n", "no count of names"},
      {"names cut", cut("b\n"), "the names end after 1 of 2"},
      {"no chord count", cut("\n\nvector<T>, size=2"), "no count of chords"},
      {"negative chord count", replaced("size=2\n\n#", "size=-2\n\n#"), "no count of chords"},
      {"too many chords", replaced("size=2\n\n#", "size=1001\n\n#"), "more than 1000 chords"},
      {"note cut short", cut(" key_out="), "chord 0 of 2 is cut short"},
      {"second chord missing", cut("\n###########################\n  LIST OF NOTES \n\nsize=0"),
       "chord 1 of 2 is cut short"},
      {"word for a number", replaced("vel=90", "vel=loud"), "chord 0 of 2 is cut short"},
      {"note count too small", replaced("size=1\n---", "size=0\n---"), "more data after chord 1"},
      {"data after the chords", good + "size=3\n", "more data after chord 1"},
  };
  for (const auto& c : cases) {
    Names names;
    Chords chords;
    EXPECT_EQ(Read(c.text, names, chords), c.error) << c.name;
  }
}
}  // namespace
