// The composition file: state order, normalised columns, the lines that end lists, and damaged files,
// each refused at its line with the graphs of the last good read kept.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../tuning/alert_recorder.h"
#include "composer_fixture.h"

namespace composer_test {
namespace {

using Files = Composer_test;

// The transition lines speak of positions after sorting, not of the numbers in the state lines:
// states 5, 2 and 9 become indices 1, 0 and 2, so "s0 -> s1" goes from state 2 to state 5.
TEST_F(Files, StatesSortedByNumberTransitionsByIndexColumnsNormalised) {
  const Composition c = Parse(Composition_text(
      30, {{3,
            {"s5 = | n C5 | r 1 |", "s2 | n D5 |", "s9 | n E5 |"},
            {"s0 -> s1 1", "s0 -> s2 3", "s1 -> s0 2", "s1 -> s2 -2", "s2 -> s2 7", "s2 -> s2 9"}}}));
  // Parse only records a refusal and still returns a composition, so the sizes are asserted before
  // anything is indexed.
  ASSERT_EQ(c.graphs.size(), 1u);
  const Markov_graph& g = c.graphs[0];
  EXPECT_EQ(c.t_final, 30);
  EXPECT_EQ(g.ch, 3);
  ASSERT_EQ(g.L_etats.size(), 3u);
  EXPECT_EQ(g.L_etats[0], std::vector<std::string>{"n D5"});  // state 2 is index 0
  EXPECT_EQ(g.L_etats[1], (std::vector<std::string>{"n C5", "r 1"}));
  EXPECT_EQ(g.L_etats[2], std::vector<std::string>{"n E5"});
  // The first index is the target and the second the source, so a column holds the ways out of one
  // state. Its entries are divided by the sum of their magnitudes: 1 / (1 + 3) = 0.25.
  EXPECT_DOUBLE_EQ(g.P_trans[1][0], 0.25);  // from index 0 (state 2): 1 and 3
  EXPECT_DOUBLE_EQ(g.P_trans[2][0], 0.75);
  // The divisor is |2| + |-2| = 4; a plain sum would be 0.
  EXPECT_DOUBLE_EQ(g.P_trans[0][1], 0.5);  // 2 and -2 keep their signs
  EXPECT_DOUBLE_EQ(g.P_trans[2][1], -0.5);
  EXPECT_DOUBLE_EQ(g.P_trans[2][2], 1.0);  // the later line for a pair replaces the earlier
  // The text gives none of these three: they are the values a freshly read graph starts with.
  EXPECT_EQ(g.L_visits, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(g.duree, 1.0);
  EXPECT_EQ(g.vel, 100);
}

// The example of the user's guide reads as the guide says it does.
TEST_F(Files, TheGuidesExampleReadsAsTheGuideSays) {
  std::ifstream in(LIRVANE_GUIDE);
  const std::string guide((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t start = guide.find("<pre>Duree totale");
  // A guide that cannot be opened gives an empty string and stops here, before `start` is used as
  // a position.
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = guide.find("</pre>", start);
  // The 5 is the length of "<pre>", skipped at the front and taken off the length.
  const Composition c = Parse(guide.substr(start + 5, end - start - 5));
  ASSERT_EQ(c.graphs.size(), 1u);
  const Markov_graph& g = c.graphs[0];
  EXPECT_EQ(c.t_final, 40);
  EXPECT_EQ(g.ch, 0);
  ASSERT_EQ(g.L_etats.size(), 2u);
  EXPECT_EQ(g.L_etats[0], (std::vector<std::string>{"n C5 90 1", "r 0.5"}));
  EXPECT_EQ(g.L_etats[1], (std::vector<std::string>{"n E5", "n G5 80 2"}));
  EXPECT_DOUBLE_EQ(g.P_trans[1][0], 0.5);  // state 0 goes on or stays, with even chances
  EXPECT_DOUBLE_EQ(g.P_trans[0][0], 0.5);
  EXPECT_DOUBLE_EQ(g.P_trans[0][1], 1.0);  // state 1 always comes back
}

TEST_F(Files, StateLinesAndListEnds) {
  // Loose spellings that must be accepted: short labels, no "Graphe" line, a blank line among the
  // states, transitions without an arrow, and "final" or "fine" closing a list as "fin" does.
  const Composition c = Parse(
      "T= 10\nN= 2\nCanal=1\nListe des etats\n3=|Sus 1|\ns1 |  n C5 80  ||\n\nfinal\nListe des transitions\n"
      "s0 s1 1\nfine\nCanal=2\nListe des etats\nfin\nListe des transitions\nfin\n");
  ASSERT_EQ(c.graphs.size(), 2u);
  const Markov_graph& g = c.graphs[0];
  ASSERT_EQ(g.L_etats.size(), 2u);  // "3=|Sus 1|" is state 3: the 's' of Sus follows the first '|'
  // Blanks around an instruction are trimmed, and the empty space between the two closing bars
  // counts as an instruction of its own.
  EXPECT_EQ(g.L_etats[0], (std::vector<std::string>{"n C5 80", ""}));
  EXPECT_EQ(g.L_etats[1], std::vector<std::string>{"Sus 1"});
  EXPECT_DOUBLE_EQ(g.P_trans[1][0], 1.0);
  EXPECT_TRUE(c.graphs[1].L_etats.empty());
  // No graph: accepted, and nothing will start.
  EXPECT_TRUE(Parse("T= 10\nN= 0\n").graphs.empty());
}

// The good file has channel 4 and duration 20, values that no damaged text repeats, so anything
// taken over from a refused file would show in the checks after each case.
TEST_F(Files, DamagedFileNamesItsLineAndKeepsTheGraphs) {
  const std::string good = Composition_text(20, {{4, {"s0 | n C5 |"}, {"s0 s0 1"}}});
  Write(good);
  markov->Lecture_definition_markov();
  ASSERT_EQ(markov->Ng, 1);
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* what;
  };
  const std::string head = "Duree= 10\nN= 1\nCanal= 2\nListe des etats\n";
  const std::string more_states = [] {
    std::string s = "T= 10\nN= 2\nCanal=0\nListe des etats\n";
    for (int i = 0; i < 1000; ++i) s += "s" + std::to_string(i) + " |r 1|\n";
    s += "fin\nListe des transitions\nfin\nCanal=0\nListe des etats\n";
    for (int i = 0; i < 30; ++i) s += "s" + std::to_string(i) + " |r 1|\n";
    return s + "fin\nListe des transitions\nfin\n";
  }();
  // A text that ends too early is reported at its last line. An index is checked against the
  // states read, so with two states the allowed range is 0..1, and an excessive graph count is
  // refused at its own line, before any graph is read.
  const Case cases[] = {
      {"end before the states' fin", head + "s0 | n C5 |\n", 5, "end of file before \"fin\" of the state list"},
      {"end before the transitions' fin", head + "s0 | n C5 |\nfin\nListe des transitions\ns0 s0 1\n", 8,
       "end of file before \"fin\" of the transition list"},
      {"end before a graph", "Duree= 10\nN= 2\nCanal= 2\nListe des etats\nfin\nListe des transitions\nfin\n", 7,
       "end of file before \"Canal=\""},
      {"duration", "Duree= dix\nN= 1\n", 1, "unreadable total duration"},
      {"graph count", "Duree= 10\nN= x\n", 2, "unreadable number of graphs"},
      {"channel", "Duree= 10\nN= 1\nCanal= ?\n", 3, "unreadable channel"},
      {"blank after s", head + "s 3 | n C5 |\nfin\n", 5, "unreadable state number"},
      {"blank before fin", head + "s0 | n C5 |\n fin\n", 6, "unreadable state number"},
      {"source index", head + "s0 |r 1|\ns1 |r 1|\nfin\nListe des transitions\ns2 s0 1\nfin\n", 9,
       "state index outside 0..1"},
      {"negative target", head + "s0 |r 1|\nfin\nListe des transitions\ns0 s-1 1\nfin\n", 8, "state index outside 0..0"},
      {"probability", head + "s0 |r 1|\nfin\nListe des transitions\ns0 s0 un\nfin\n", 8, "unreadable probability"},
      {"no target", head + "s0 |r 1|\nfin\nListe des transitions\ns0 -> 1\nfin\n", 8, "no target state"},
      {"graphs", "Duree= 10\nN= 257\n", 2, "more than 256 graphs"},
      {"states", more_states, 1034, "more than 1024 states in the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case, as exactly one alert is expected from each read.
    Alert_recorder alerts;
    Write(c.text);
    testing::internal::CaptureStderr();
    markov->Lecture_definition_markov();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string expected = ", line " + std::to_string(c.line) + ": " + c.what + ": \"";
    EXPECT_NE(err.find(expected), std::string::npos) << err;
    ASSERT_EQ(Alert_recorder::shown().size(), 1u);
    EXPECT_NE(Alert_recorder::shown()[0].message.find(expected), std::string::npos);
    ASSERT_EQ(markov->Ng, 1);  // the good read stays
    EXPECT_EQ(markov->pg[0].ch, 4);
    EXPECT_EQ(markov->t_final, 20);
  }
  {  // the text of the line is named too
    Alert_recorder alerts;
    Write(head + "s0 |r 1|\ns1 |r 1|\nfin\nListe des transitions\ns2 s0 1\nfin\n");
    markov->Lecture_definition_markov();
    EXPECT_NE(Alert_recorder::shown().at(0).message.find("\"s2 s0 1\""), std::string::npos);
  }
  {  // too large, missing
    Alert_recorder alerts;
    // Starts with a valid composition and exceeds the limit by the length of `good`, so the alert
    // must name the size and not a damaged line.
    Write(good + std::string(Composition_max_bytes, '#'));
    markov->Lecture_definition_markov();
    markov->nom_fichier_markov = path + ".missing";
    testing::internal::CaptureStderr();
    markov->Lecture_definition_markov();
    EXPECT_NE(testing::internal::GetCapturedStderr().find(" Error in markov, File:" + path + ".missing, can not be opened."),
              std::string::npos);
    // One recorder covers both reads, so the alert about the size comes first and the one for the
    // missing file second.
    ASSERT_EQ(Alert_recorder::shown().size(), 2u);
    EXPECT_NE(Alert_recorder::shown()[0].message.find("larger than 1 MiB"), std::string::npos);
    EXPECT_EQ(markov->Ng, 1);
  }
}

TEST_F(Files, NotReadDuringARun) {
  Alert_recorder alerts;
  Write(Composition_text(20, {{4, {"s0 | n C5 |"}, {"s0 s0 1"}}}));
  // 1 is the state of a running composer. The file itself is valid, so only the run can be the
  // reason for the refusal.
  markov->etat_composer = 1;
  markov->Lecture_definition_markov();
  // Nothing was read before in this test, so the count is still 0.
  EXPECT_EQ(markov->Ng, 0);
  ASSERT_EQ(Alert_recorder::shown().size(), 1u);
  EXPECT_NE(Alert_recorder::shown()[0].message.find("not read during a run"), std::string::npos);
  markov->etat_composer = 0;
  // The same file is accepted once the state is back to 0.
  markov->Lecture_definition_markov();
  EXPECT_EQ(markov->Ng, 1);
}

TEST_F(Files, ReadingTwiceGivesEqualGraphs) {
  Write(Composition_text(20, {{4, {"s0 | n C5 |", "s1 | r 1 |"}, {"s0 s1 1", "s1 s0 1"}}}));
  markov->Lecture_definition_markov();
  // Changes what a run would change; the second read must replace these values, not keep them.
  markov->pg[0].L_visits[0] = 5;
  markov->pg[0].vel = 7;
  markov->Lecture_definition_markov();
  EXPECT_EQ(markov->pg[0].L_visits, (std::vector<int>{0, 0}));
  EXPECT_EQ(markov->pg[0].vel, 100);
  // Row 0 holds the arrivals at state 0, which come from state 1 alone; row 1 is the reverse.
  EXPECT_EQ(markov->pg[0].P_trans, (std::vector<std::vector<double>>{{0, 1}, {1, 0}}));
}

}  // namespace
}  // namespace composer_test
