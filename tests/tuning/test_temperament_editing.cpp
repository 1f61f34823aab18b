#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "alert_recorder.h"
#include "tuning/tuning.h"

using V = std::vector<int>;
using Table = std::vector<V>;

namespace {
// A GUI-side tuning on its own lattice copy, with "Harmonic" selected and the edit switch on.
struct Editing : ::testing::Test {
  Lirvane lattice{0};
  std::unique_ptr<Tuning> t = std::make_unique<Tuning>(0, 0);
  Alert_recorder alerts;
  static int marks;

  void SetUp() override {
    t->p_lirvane = &lattice;
    t->temperament = 1;
    t->Edit_Temperament = 1;
    marks = 0;
    Tuning_mark_dependents = [](Tuning&) { marks++; };
  }
  void TearDown() override { Tuning_mark_dependents = nullptr; }

  void exponents(int e3, int e5, int e7 = 0, int e11 = 0, int e13 = 0) {
    t->E_n3 = e3;
    t->E_n5 = e5;
    t->E_n7 = e7;
    t->E_n11 = e11;
    t->E_n13 = e13;
    t->af_E();
  }
  const Table& harmonic() const { return t->L_temperaments[1]; }
};
int Editing::marks = 0;

bool ascending(const Table& T) {
  for (std::size_t i = 1; i < T.size(); i++)
    if (!(Pitch_x(T[i - 1]) < Pitch_x(T[i]))) return false;
  return true;
}
}  // namespace

TEST_F(Editing, SixthBetweenAAndBbReplacesThirteenEighthsByFiveThirds) {
  exponents(-1, 1);
  EXPECT_EQ(t->E_n, (V{0, -1, 1}));
  EXPECT_NEAR(t->pitch_E_n, 68.844, 0.001);
  EXPECT_EQ(t->replace_key, 69);
  EXPECT_EQ(t->replace_text, "A | Bb");

  const Table before = harmonic();
  t->Replace_key();
  ASSERT_EQ(alerts.shown().size(), 1u);
  const Recorded_alert& box = alerts.shown()[0];
  EXPECT_EQ(box.title, "Question to modify the temperament");
  EXPECT_EQ(box.message, "you have selected a note in the interval [A,Bb]. Choose which note to replace:");
  EXPECT_EQ(box.buttons, (std::vector<std::string>{"A", "Bb", "Cancel"}));
  EXPECT_EQ(harmonic(), before);  // nothing changes before the answer

  marks = 0;
  box.answer(0);
  Table expected = before;
  expected[9] = V{0, -1, 1};
  EXPECT_EQ(harmonic(), expected);
  EXPECT_TRUE(ascending(harmonic()));
  EXPECT_EQ(marks, 1);
}

TEST_F(Editing, PositionOnTheTableOffersNoReplacement) {
  exponents(1, 0);  // 3/2, already the fifth of the table
  EXPECT_EQ(t->E_n, (V{-1, 1}));
  EXPECT_EQ(t->replace_key, -1);
  EXPECT_EQ(t->replace_text, "already");
  t->Replace_key();
  EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(Editing, AnswersThatChangeNothing) {
  exponents(-1, 1);
  const Table before = harmonic();
  t->Replace_key();
  ASSERT_EQ(alerts.shown().size(), 1u);
  Alert_answer answer = alerts.shown()[0].answer;

  answer(2);  // "Cancel"
  EXPECT_EQ(harmonic(), before);
  answer(-1);  // a box closed without a button
  EXPECT_EQ(harmonic(), before);

  t->temperament = 0;  // the selection changed while the box was open
  answer(0);
  EXPECT_EQ(harmonic(), before);
  EXPECT_TRUE(t->L_temperaments[0].empty());

  t.reset();  // the instance went away while the box was open
  answer(1);
}

// Replacing the upper note of "B | C" is key 60's note: only entry 0 changes, folded just below it.
TEST_F(Editing, ReplacingTheUpperNoteOfTheOctaveChangesThatKeyOnly) {
  exponents(5, 0);  // 243/128, between 15/8 and the octave
  EXPECT_EQ(t->E_n, (V{-7, 5}));
  EXPECT_EQ(t->replace_key, 71);
  EXPECT_EQ(t->replace_text, "B | C");
  const Table before = harmonic();
  t->Replace_key();
  ASSERT_EQ(alerts.shown().size(), 1u);
  EXPECT_EQ(alerts.shown()[0].buttons, (std::vector<std::string>{"B", "C", "Cancel"}));
  alerts.shown()[0].answer(1);

  const Table& after = harmonic();
  ASSERT_EQ(after.size(), 12u);
  EXPECT_EQ(after[0], (V{-8, 5}));  // 243/256: key 60 now sounds a Pythagorean comma-step below C
  for (std::size_t i = 1; i < 12; i++) EXPECT_EQ(after[i], before[i]) << "entry " << i;

  V L_n;
  double dis;
  EXPECT_NEAR(t->Get_pitch(60, L_n, dis), 60.0 + Pitch_x(V{-8, 5}), 1e-9);
  EXPECT_NEAR(t->Get_pitch(61, L_n, dis), 60.0 + Pitch_x(V{-4, 0, 0, 0, 0, 0, 1}), 1e-9);
  EXPECT_NEAR(t->Get_pitch(71, L_n, dis), 60.0 + Pitch_x(V{-3, 1, 1}), 1e-9);
}

TEST_F(Editing, ReplacingTheLowerNoteOfTheOctaveKeepsTheOthers) {
  exponents(5, 0);
  const Table before = harmonic();
  t->Replace_key();
  ASSERT_EQ(alerts.shown().size(), 1u);
  alerts.shown()[0].answer(0);
  Table expected = before;
  expected[11] = V{-7, 5};
  EXPECT_EQ(harmonic(), expected);
}

TEST(TemperamentFold, BuiltInTablesAreUnchanged) {
  Tuning t(0, 0);
  ASSERT_EQ(t.L_temperaments.size(), 9u);
  for (std::size_t k = 1; k < t.L_temperaments.size(); k++) {
    Table T = t.L_temperaments[k];
    Fold_temperament_by_key(T);
    EXPECT_EQ(T, t.L_temperaments[k]) << t.L_temperaments_name[k];
  }
}

TEST(TemperamentFold, EachEntryGoesToTheOctaveNearestItsKey) {
  Table T(12, V{0});
  T[0] = V{2, 1};         // 12/1: 43.0 semitones, down to 3/4 (-5.0), nearer key 0 than 3/2 is
  T[5] = V{-3, 0, 1};     // 5/8: -8.1 semitones, up to 5/4 (3.9)
  T[11] = V{0, 0, 0, 0};  // 1/1 at the top key goes to 12
  Fold_temperament_by_key(T);
  EXPECT_EQ(T[0], (V{-2, 1}));
  EXPECT_EQ(T[5], (V{-2, 0, 1}));
  EXPECT_EQ(T[11], (V{1, 0, 0, 0}));
  EXPECT_EQ(T[3], V{0});
}

// A note picked on a display under a shifted temperament: the sliders take the exponents counted from the
// shift, and the replacement lands at the key the shifted table serves.
TEST_F(Editing, PickedNoteUnderAShift) {
  V fifth{0, 1};
  t->Temperament_shift(fifth);
  ASSERT_EQ(t->L_shift, (V{-1, 1}));
  ASSERT_EQ(t->key_ref, 67);
  t->E_n = t->L_shift + V{0, -1, 1};  // a major sixth above the shifted origin
  t->Set_E_n();
  EXPECT_NEAR(t->pitch_E_n, 60.0 + Pitch_x(V{-1, 0, 1}), 1e-9);
  EXPECT_EQ(t->E_n3, -1);
  EXPECT_EQ(t->E_n5, 1);
  EXPECT_EQ(t->E_n7, 0);
  EXPECT_EQ(t->replace_key, 88);  // entry 9 of the table (key 67 + 9), in the octave of the picked note
  EXPECT_EQ(t->replace_text, "E | F");
  const Table before = harmonic();
  t->Replace_key();
  ASSERT_EQ(alerts.shown().size(), 1u);
  alerts.shown()[0].answer(0);
  Table expected = before;
  expected[9] = V{0, -1, 1};
  EXPECT_EQ(harmonic(), expected);
}

TEST_F(Editing, PickedNoteWithTheEditSwitchOffOnlyTakesItsPitch) {
  t->Edit_Temperament = 0;
  t->replace_key = 5;
  t->E_n = V{-1, 1};
  t->Set_E_n();
  EXPECT_NEAR(t->pitch_E_n, 67.020, 0.001);
  EXPECT_EQ(t->E_n3, 0);
  EXPECT_EQ(t->replace_key, 5);
  EXPECT_TRUE(t->replace_text.empty());
}

TEST_F(Editing, WithoutAFixedTableNothingIsOffered) {
  for (int temperament : {0, 42}) {
    t->temperament = temperament;
    exponents(-1, 1);
    EXPECT_NEAR(t->pitch_E_n, 68.844, 0.001);
    EXPECT_EQ(t->replace_key, -1);
    t->Replace_key();
    EXPECT_TRUE(alerts.shown().empty());
  }
  t->temperament = 1;
  t->L_temperaments[1].resize(5);  // an imported table too short to serve twelve keys
  exponents(-1, 1);
  EXPECT_EQ(t->replace_key, -1);
  t->replace_key = 69;
  t->Replace_key_answer(0);
  EXPECT_EQ(t->L_temperaments[1].size(), 5u);
}

TEST_F(Editing, NewLatticeDimensionRebuildsTheTable) {
  t->i_dim = 1;
  t->af_i_dim();
  EXPECT_EQ(t->TR_Ln.size(), 1056u);
  EXPECT_EQ(t->N_per_semitone, 4);
  EXPECT_EQ(marks, 1);
}

// Applying a selection on the GUI side, with a hub present: the panel is asked in order, and the adaptive
// choice turns the edit switch off.
TEST_F(Editing, SelectionAppliesThePanelAndTheEditSwitch) {
  static std::vector<std::string> calls;
  calls.clear();
  static tuning_panel_ops panel{};
  panel.Temperament_controls = [](Tuning& x) { calls.push_back("controls " + std::to_string(x.Edit_Temperament)); };
  panel.Edit_switch = [](Tuning& x) {
    calls.push_back("edit " + std::to_string(x.Edit_Temperament) + " " + x.name_temper);
  };
  tuning_panel = &panel;
  int hub = 0;
  t->p_com = reinterpret_cast<Com*>(&hub);  // never dereferenced by the model

  t->temperament = 4;
  t->af_temperament();
  t->temperament = 0;
  t->af_temperament();
  EXPECT_EQ(calls, (std::vector<std::string>{"controls 1", "edit 1 Zarlino", "controls 0", "edit 0 Zarlino"}));
  EXPECT_EQ(t->Edit_Temperament, 0);
  EXPECT_EQ(marks, 2);

  t->p_com = nullptr;  // editor closed: nothing at all
  calls.clear();
  t->Edit_Temperament = 1;
  t->af_temperament();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(t->Edit_Temperament, 1);
  tuning_panel = nullptr;
}

TEST_F(Editing, SelectionIsRefusedOnTheAudioSide) {
  Tuning audio(0, 1);
  int hub = 0;
  audio.p_com = reinterpret_cast<Com*>(&hub);
  audio.Edit_Temperament = 1;
  testing::internal::CaptureStdout();
  audio.af_temperament();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "*** Error,Tuning::af_temperament() is forbidden for Processor)");
  EXPECT_EQ(audio.Edit_Temperament, 1);
  EXPECT_EQ(marks, 0);
}
