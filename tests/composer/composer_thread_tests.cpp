// The event list and the instruction language: ordered insertion and ties, note names, fractions and
// modulations, chords, tests, transitions, and the refusals that once hung a note or the composer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "composer_fixture.h"

namespace composer_test {
namespace {

using Composer = Composer_test;

TEST_F(Composer, InsertionOrderAndTies) {
  struct Case {
    const char* name;
    int opt_tie;
    Midi_event start;  // inserted after a note of key 60, channel 0, graph 0, from 0 to 1.0
    int n_events;      // left in the list
  };
  const Case cases[] = {
      {"merged", 1, Event(1, 1.0, 60, 90), 1},  // only the first start is left: its end comes with the new note
      {"tie off", 0, Event(1, 1.0, 60, 90), 3},
      {"other key", 1, Event(1, 1.0, 61, 90), 3},
      {"other type", 1, Event(4, 1.0, 60, 90), 3},
      {"not the same time", 1, Event(1, std::nextafter(1.0, 2.0), 60, 90), 3},
      {"other channel", 1, Event(1, 1.0, 60, 90, 1), 3},
      {"other graph", 1, Event(1, 1.0, 60, 90, 0, 1), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    markov->liste_event_midi.clear();
    markov->opt_tie = c.opt_tie;
    Midi_event a = Event(1, 0.0, 60, 80), a_end = Event(1, 1.0, 60, 0), b = c.start;
    markov->Insert_dans_liste_avec_bon_ordre(a);
    markov->Insert_dans_liste_avec_bon_ordre(a_end);
    markov->Insert_dans_liste_avec_bon_ordre(b);
    const auto events = Events();
    ASSERT_EQ(int(events.size()), c.n_events);
    if (c.n_events == 3) {  // the end first: an event goes after every event of its time
      EXPECT_EQ(events[1].vol, 0);
      EXPECT_EQ(events[2].vol, 90);
    }
  }
  // Equal times keep their order; an earlier event goes to the front.
  markov->liste_event_midi.clear();
  for (int k = 0; k < 3; ++k) {
    Midi_event e = Event(5, 2.0, 0, 0);
    e.a = k;
    markov->Insert_dans_liste_avec_bon_ordre(e);
  }
  Midi_event early = Event(5, 1.0, 0, 0);
  early.a = 9;
  markov->Insert_dans_liste_avec_bon_ordre(early);
  std::vector<int> order;
  for (const Midi_event& e : Events()) order.push_back(e.a);
  EXPECT_EQ(order, (std::vector<int>{9, 0, 1, 2}));
}

TEST_F(Composer, NoteNames) {
  const std::pair<const char*, int> good[] = {{"C5", 60}, {"A5", 69}, {"A4", 57}, {"B9", 119}, {"C#5", 61},
                                              {"Db5", 61}, {"Cb5", 59}, {"B#4", 60}, {"C##5", 61}, {"Cb0", -1}};
  for (const auto& [name, key] : good) {
    int k = 0;
    EXPECT_TRUE(convert_name_midi_to_key(name, k)) << name;
    EXPECT_EQ(k, key) << name;
  }
  testing::internal::CaptureStderr();
  for (const char* bad : {"c5", "", "C", "Cx5", "H5"}) {
    int k = 7;
    EXPECT_FALSE(convert_name_midi_to_key(bad, k)) << bad;
    EXPECT_EQ(k, 7);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("error c='c' is not a note in markov"), std::string::npos);
  EXPECT_NE(err.find("error d='x' is not #,b in markov"), std::string::npos);
}

TEST_F(Composer, FractionsAndModulations) {
  struct Case {
    const char* instruction;
    double pitch_ref;
    int type, key, a, b;
    double pitch_after;
  };
  const Case cases[] = {
      {"N3 2", 60, 4, 67, 3, 2, 60},       {"Nn (-1;1)", 60, 4, 67, 3, 2, 60}, {"Nn (1)", 60, 4, 72, 2, 1, 60},
      {"M3 2", 60, 5, 0, 3, 2, 67.02},     {"M3 2", 70, 5, 0, 3, 4, 65.02},    {"M 2 3", 60, 5, 0, 4, 3, 64.98},
      {"Mn ( -1 ; 1 )", 60, 5, 0, 3, 2, 67.02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instruction);
    markov->liste_event_midi.clear();
    markov->pitch_ref = c.pitch_ref;
    Run(c.instruction);
    const auto events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].type, c.type);
    EXPECT_EQ(events[0].id_midi, c.key);
    EXPECT_EQ(events[0].a, c.a);
    EXPECT_EQ(events[0].b, c.b);
    EXPECT_NEAR(markov->pitch_ref, c.pitch_after, 0.005);
  }
}

TEST_F(Composer, NotesAdvanceTheDateAndKeepTheirOptions) {
  Run("n C5 90 2");
  auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].vol, 90);
  EXPECT_EQ(events[1].t, 2.0);
  EXPECT_EQ(markov->pg[0].date, 2.0);
  Run("T0.5");
  Run("r 2");  // a rest of 2 beats of 0.5 s
  EXPECT_EQ(markov->pg[0].date, 3.0);
  // A chord: every note starts and ends together, the first item's options set its length.
  markov->liste_event_midi.clear();
  Run("<n E5 70 4, N3 2, Nn (1) 50>");
  events = Events();
  ASSERT_EQ(events.size(), 6u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(events[std::size_t(k)].t, 3.0);
  for (int k = 3; k < 6; ++k) EXPECT_EQ(events[std::size_t(k)].t, 5.0);
  EXPECT_EQ(markov->pg[0].date, 5.0);
  EXPECT_EQ(markov->pg[0].vel, 50);
  // With sustain, notes get no end.
  markov->liste_event_midi.clear();
  Run("Sus 1");
  Run("n C5");
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(Composer, RefusedInstructionsQueueNothingAndKeepTheDate) {
  const char* refused[] = {"N -3 2", "N 3 0", "N x", "Nn (40;40)", "Nn 1;2", "M 0 1", "Mn (-40)",
                           "T0",     "T -1",  "n C5 80 -1", "N 3 2 80 -0.5", "r -1", "n H5", "SetRef 60",
                           "Ch x",   "Sus",   "?t/0 1",     "?t==x"};
  for (const char* instruction : refused) {
    SCOPED_TRACE(instruction);
    markov->liste_event_midi.clear();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Run(instruction);
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(markov->pg[0].date, 0.0);
    EXPECT_EQ(markov->pulse, 1.0);
    EXPECT_EQ(markov->pg[0].duree, 1.0);
    EXPECT_NE(out.find("refused"), std::string::npos) << out;
  }
  testing::internal::CaptureStdout();
  Run("Xyz 3");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("The following instruction is not known:Xyz"), std::string::npos);
}

TEST_F(Composer, Tests) {
  Load("t=100\nN=1\nCanal=0\nListe des etats\ns0 |x|\nfin\nListe des transitions\nfin\n");
  // Which of the instructions after a test run, by the test, its place and the counters.
  struct Case {
    std::vector<std::string> state;
    int n_steps, visits;
    std::vector<int> played;  // keys of the notes that ran
  };
  const Case cases[] = {
      {{"?t/4 1", "n C5", "n D5"}, 8, 0, {60}},
      {{"?t/4 1", "n C5", "n D5"}, 9, 0, {62}},
      {{"n E5", "?t/4 1", "n C5", "n D5"}, 8, 0, {64}},
      {{"n E5", "?t/4 1", "n C5", "n D5"}, 9, 0, {64, 62}},
      {{"?tloc==2 1", "n C5", "n D5"}, 0, 2, {62}},
      {{"?tloc==2 1", "n C5", "n D5"}, 0, 3, {60}},
      {{"?t>3 2", "n C5", "n D5", "n E5"}, 3, 0, {60, 62}},
      {{"?nothing 2", "n C5", "n D5", "n E5"}, 3, 0, {64}},
      {{"?t/1 99", "n C5", "n D5"}, 0, 0, {60, 62}},     // a count past the state ends with it
      {{"?t/2 -5", "n C5", "n D5"}, 1, 0, {60, 62}},     // a negative count skips nothing
      {{"?t/2 1000000000", "n C5"}, 1, 0, {}},           // and a huge one skips to the end
  };
  testing::internal::CaptureStdout();
  for (const Case& c : cases) {
    markov->liste_event_midi.clear();
    Markov_graph& g = markov->pg[0];
    g.L_etats[0] = c.state;
    g.n_steps = c.n_steps;
    g.L_visits[0] = c.visits;
    g.date = 0;
    markov->Run_state(0);
    std::vector<int> played;
    for (const Midi_event& e : Events())
      if (e.vol > 0) played.push_back(e.id_midi);
    EXPECT_EQ(played, c.played) << c.state[0] << " at step " << c.n_steps;
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" s1='t' s2='4'   t% (stoi(s2)) = 0"), std::string::npos);  // printed with verbose 0
}

TEST_F(Composer, TransitionsNeverDrawAStateOfProbabilityZeroOrLess) {
  Load(Composition_text(50, {{0,
                              {"s0 |r 1|", "s1 |r 1|", "s2 |r 1|", "s3 |r 1|"},
                              {"s0 s0 0", "s0 s1 1", "s1 s0 0.5", "s1 s2 -0.5", "s2 s2 0"}}}));
  Markov_graph& g = markov->pg[0];
  std::srand(1);
  for (int k = 0; k < 2000; ++k) {  // every r from 0 to 0.999 is met
    g.iv = 0;
    markov->Transition(0);
    ASSERT_EQ(g.iv, 1);
  }
  int to_0 = 0, stopped = 0;
  testing::internal::CaptureStdout();
  for (int k = 0; k < 2000; ++k) {
    g.iv = 1;
    g.date = 0;
    markov->Transition(0);
    ASSERT_NE(g.iv, 2);
    if (g.date == markov->t_final) ++stopped;
    else ++to_0;
  }
  EXPECT_GT(to_0, 0);
  EXPECT_GT(stopped, 0);
  g.iv = 2;  // an all-zero column: no way out
  g.date = 0;
  markov->Transition(0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(g.date, markov->t_final);
  EXPECT_NE(out.find("Attention!!: pas de transition possible pour le graphe 1 a partir de la position iv=2"),
            std::string::npos);
}

TEST_F(Composer, RunOnTheFakeClock) {
  // Graph 0 plays C5 again and again (ties merge them into one long note); graph 1 only keeps time
  // still and is stopped after 1000 states; graph 2 has no way out after its first note.
  Load(Composition_text(20, {{0, {"s0 | n C5 |"}, {"s0 s0 1"}},
                             {1, {"s0 | ChangeNote |"}, {"s0 s0 1"}},
                             {2, {"s0 | n D5 |"}, {}}}));
  markov->etat_composer = 1;
  testing::internal::CaptureStdout();
  markov->Loop_composer();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(markov->etat_composer, 2);  // the composition's end asks the player to finish
  EXPECT_NE(out.find("Attention!!: le graphe 2 n'avance plus dans le temps depuis 1000 etats"), std::string::npos);
  EXPECT_NE(out.find("Attention!!: pas de transition possible pour le graphe 3"), std::string::npos);
  EXPECT_NE(out.find("Loop composer is finished ...  liste_event_midi.size()="), std::string::npos);
  int c5_starts = 0, c5_ends = 0, changes = 0;
  double c5_end = 0;
  for (const Midi_event& e : Events()) {
    if (e.ig == 0) {
      (e.vol > 0 ? c5_starts : c5_ends)++;
      if (e.vol == 0) c5_end = e.t;
    }
    if (e.type == 8) ++changes;
  }
  EXPECT_EQ(c5_starts, 1);
  EXPECT_EQ(c5_ends, 1);
  EXPECT_NEAR(c5_end, 20.1, 1e-9);  // one note from the start date to past the end
  EXPECT_EQ(changes, 1000);
  EXPECT_GE(Fake_clock::now(), 20.0);  // the run lasted until real time passed its end
}

}  // namespace
}  // namespace composer_test
