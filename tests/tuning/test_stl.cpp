/*
 * Checks the text forms in which lists and notes are written to a stream and read back. A list
 * starts with its size after an equal sign; the reader skips to that sign with prochain and then
 * takes the elements, so the words before it do not matter. The helpers written and read_back
 * carry a value through a string stream, and the tests pin the exact text, the round trip and what
 * remains of damaged input.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tuning/STL.h"
#include "tuning/lirvane.h"

using V = std::vector<int>;
using VV = std::vector<V>;
using S = std::vector<std::string>;

namespace {
template <class T>
std::string written(const T& value) {
  std::ostringstream os;
  os << value;
  return os.str();
}
template <class T>
T read_back(const std::string& text, T start = T()) {
  std::istringstream is(text);
  is >> start;
  return start;
}

Note sample_note() {
  Note n;
  n.ch_in = 3;
  n.key_in = 62;
  n.vel = 101;
  n.pitch_in = 61.75;
  n.key_n = 63;
  // The value has more digits than a stream prints by default, so the round trip can show the
  // rounding to 79.0196.
  n.pitch_n = 79.019550008653874;
  n.L_n = {-1, 0, 2};
  n.dis = 4.5;
  n.ch_out = 7;
  n.key_out = 79;
  n.pitch_out = 79.5;
  n.lead = 0;
  // The top bit is set, so as an int the colour is negative and appears in the text as -14251054.
  n.col = int(0xff268bd2u);
  return n;
}
}  // namespace

TEST(ListTextForms, IntListTextAndRoundTrip) {
  EXPECT_EQ(written(V{1, -2}), "vector<T>, size=2\n1\n-2\n");
  EXPECT_EQ(written(V{}), "vector<T>, size=0\n");
  // Reading starts from a list that already holds {9, 9}, which shows that the old contents are
  // replaced and not extended.
  for (const V& v : {V{}, V{0}, V{1, -2}, V{-7, 5, 0, 0, 1}}) EXPECT_EQ(read_back<V>(written(v), V{9, 9}), v);
}

TEST(ListTextForms, TextListWritesBlanksAsUnderscores) {
  EXPECT_EQ(written(S{"temp a b"}), "vector<T>, size=1\ntemp_a_b\n");
  // The change is one-way: underscores are not turned back into blanks when the list is read.
  EXPECT_EQ(read_back<S>(written(S{"temp a b", "Zarlino 3-7"})), (S{"temp_a_b", "Zarlino_3-7"}));
  EXPECT_EQ(read_back<S>(written(S{})), S{});
}

// Every white-space character and an empty name are written as "_": the reader splits at white space, so
// an empty name or a tab in one would shift every later name onto another entry.
TEST(ListTextForms, TextListKeepsEachNameOnItsEntry) {
  EXPECT_EQ(written(S{"a\tb", "", "c\nd", "e\r"}), "vector<T>, size=4\na_b\n_\nc_d\ne_\n");
  EXPECT_EQ(read_back<S>(written(S{"x", "", "y z", "w\tv"})), (S{"x", "_", "y_z", "w_v"}));
}

TEST(ListTextForms, ListOfListsEndsEachInnerListWithAnEmptyLine) {
  VV v{{1}, {}, {-3, 2}};
  // An empty inner list also gets its closing empty line, so its header is followed directly by a
  // blank line.
  EXPECT_EQ(written(v), "vector<T>, size=3\nvector<T>, size=1\n1\n\nvector<T>, size=0\n\nvector<T>, size=2\n-3\n2\n\n");
  EXPECT_EQ(read_back<VV>(written(v)), v);
}

TEST(ListTextForms, ReadersTakeAnyWordsBeforeTheEqualSign) {
  EXPECT_EQ(read_back<V>("size=3 4 5 6"), (V{4, 5, 6}));
  EXPECT_EQ(read_back<V>("anything =2\n 7\n-8"), (V{7, -8}));
  // A negative count reads no elements, even though numbers follow.
  EXPECT_EQ(read_back<V>("size=-4 1 2"), V{});
}

TEST(ListTextForms, DamagedDataStopsTheReader) {
  // A count far beyond the data gives what the data holds, not a list of zeros.
  EXPECT_EQ(read_back<V>("size=2000000000 1 2"), (V{1, 2}));
  // Reading ends at the first element that is not a number: 1 is kept, and the 3 after the bad
  // word is not picked up.
  EXPECT_EQ(read_back<V>("size=3 1 x 3"), (V{1}));
  // Five inner lists are announced but only one is there; no empty lists are added for the other
  // four.
  EXPECT_EQ(read_back<VV>("size=5 size=1 4"), (VV{{4}}));
  EXPECT_EQ(read_back<V>(""), V{});
}

TEST(ListTextForms, NoteBlock) {
  EXPECT_EQ(written(sample_note()),
            " ch_in=3\n key_in=62\n vel=101\n pitch_in=61.75\n key_n=63\n pitch_n=79.0196\n"
            " L_n=vector<T>, size=3\n-1\n0\n2\n\n dis=4.5\n ch_out=7\n key_out=79\n pitch_out=79.5\n lead=0\n"
            " col=-14251054\n");
}

TEST(ListTextForms, NoteListBlockAndRoundTrip) {
  EXPECT_EQ(written(std::vector<Note>{}),
            "\n###########################\n  LIST OF NOTES \n\nsize=0\n###########################\n");
  Note a = sample_note(), b;
  b.L_n = {0};
  b.owner = 5;  // not part of the text form
  std::vector<Note> back = read_back<std::vector<Note>>(written(std::vector<Note>{a, b}));
  ASSERT_EQ(back.size(), 2u);
  const Note& r = back[0];
  EXPECT_EQ(r.ch_in, 3);
  EXPECT_EQ(r.key_in, 62);
  EXPECT_EQ(r.vel, 101);
  EXPECT_DOUBLE_EQ(r.pitch_in, 61.75);
  EXPECT_EQ(r.key_n, 63);
  EXPECT_DOUBLE_EQ(r.pitch_n, 79.0196);  // six significant digits
  EXPECT_EQ(r.L_n, (V{-1, 0, 2}));
  EXPECT_DOUBLE_EQ(r.dis, 4.5);
  EXPECT_EQ(r.ch_out, 7);
  EXPECT_EQ(r.key_out, 79);
  EXPECT_DOUBLE_EQ(r.pitch_out, 79.5);
  EXPECT_EQ(r.lead, 0);
  EXPECT_EQ(r.col, int(0xff268bd2u));
  EXPECT_EQ(back[1].L_n, (V{0}));
  EXPECT_EQ(back[1].col, int(0xFFFF0000u));
  // The owner is not written, so the note read back has its default 0 and not the 5 set above.
  EXPECT_EQ(back[1].owner, 0);
}

TEST(ListTextForms, NoteCutShortIsNotEntered) {
  std::string text = written(std::vector<Note>{sample_note(), sample_note()});
  // The cut falls before the last note's lead field. That note lacks its final fields and is
  // dropped whole, while the complete one before it stays.
  text.resize(text.rfind(" lead="));
  EXPECT_EQ(read_back<std::vector<Note>>(text).size(), 1u);
}

TEST(Prochain, FirstFormSkipsPastEqualSign) {
  std::istringstream is("a b = 5 c=");
  EXPECT_EQ(prochain(is), 1);
  int x = 0;
  is >> x;
  EXPECT_EQ(x, 5);
  EXPECT_EQ(prochain(is), 1);  // the last "=" is found before the end
  // The last equal sign has been consumed, so this call runs to the end of the stream and reports
  // 0.
  EXPECT_EQ(prochain(is), 0);
}

TEST(Prochain, SecondFormMarkers) {
  struct Case {
    const char* input;
    const char* marker;
    const char* rest;
  };
  // Matching never steps back. In "aab" the second "a" breaks the match and is used up, the "b"
  // cannot start a new one, and the text runs out; in "aabab!" the later "ab" is still found. The
  // blank marker works only if white space is read and not skipped, and an empty marker reads to
  // the end.
  const Case cases[] = {
      {"xx ab yy", "ab", " yy"},
      {"aab", "ab", ""},  // the second "a" is not tried as a new start
      {"aabab!", "ab", "!"},
      {"one two", " ", "two"},
      {"one", "", ""},
      {"abc", "z", ""},
  };
  for (const Case& c : cases) {
    std::istringstream is(c.input);
    prochain(is, c.marker);
    is.clear();
    // Raw buffer iterators keep leading blanks, so " yy" is compared with its space.
    std::string rest((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rest, c.rest) << c.input << " / " << c.marker;
  }
}
