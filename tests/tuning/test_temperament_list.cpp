// The temperament list on the GUI side: centring, key_min, the list operations, the name field and the
// list file's writer and reader.
#include <gtest/gtest.h>

#include <sstream>

#include "state/list_check.h"
#include "tuning/tuning.h"

using V = std::vector<int>;
using Table = std::vector<V>;
using Names = std::vector<std::string>;

namespace {
struct Temperament_list : ::testing::Test {
  Lirvane lattice{0};
  Tuning t{0, 0};
  static int marks;

  void SetUp() override {
    t.p_lirvane = &lattice;
    marks = 0;
    Tuning_mark_dependents = [](Tuning&) { marks++; };
  }
  void TearDown() override { Tuning_mark_dependents = nullptr; }

  // A list of the given names, entry 0 adaptive, each fixed entry a twelve-note table told apart by its
  // first position.
  void List(const Names& names, int selected) {
    t.L_temperaments_name = names;
    t.L_temperaments.assign(1, Table{});
    for (std::size_t i = 1; i < names.size(); i++) t.L_temperaments.push_back(Tagged(int(i)));
    t.temperament = selected;
  }
  static Table Tagged(int tag) {
    Table T(12, V{0});
    T[0] = V{tag};
    return T;
  }
  std::string Exported() const {
    std::ostringstream os;
    t.Write_temperaments(os);
    return os.str();
  }
};
int Temperament_list::marks = 0;

TEST_F(Temperament_list, ListOperations) {
  using Op = bool (Tuning::*)();
  const Names four{"Adaptative", "Harmonic", "Cube", "Zarlino"};
  struct Case {
    const char* name;
    Op op;
    Names before;
    int selected;
    Names after;  // empty: nothing changes
    int selected_after;
  } cases[] = {
      {"up", &Tuning::Move_temperament_up, {"Adaptative", "Harmonic", "Cube"}, 2, {"Adaptative", "Cube", "Harmonic"}, 1},
      {"up from 1", &Tuning::Move_temperament_up, {"Adaptative", "Harmonic", "Cube"}, 1, {}, 1},
      {"down", &Tuning::Move_temperament_down, {"Adaptative", "Cube", "Harmonic"}, 1, {"Adaptative", "Harmonic", "Cube"}, 2},
      {"down from last", &Tuning::Move_temperament_down, {"Adaptative", "Harmonic", "Cube"}, 2, {}, 2},
      {"down from 0", &Tuning::Move_temperament_down, {"Adaptative", "Harmonic", "Cube"}, 0, {}, 0},
      {"remove selects last", &Tuning::Remove_temperament, four, 1, {"Adaptative", "Cube", "Zarlino"}, 2},
      {"remove the only fixed", &Tuning::Remove_temperament, {"Adaptative", "Harmonic"}, 1, {"Adaptative"}, 0},
      {"remove 0", &Tuning::Remove_temperament, four, 0, {}, 0},
      {"duplicate", &Tuning::Duplicate_temperament, {"Adaptative", "Harmonic", "Cube"}, 1,
       {"Adaptative", "Harmonic", "Cube", "Harmonic"}, 3},
      {"duplicate 0", &Tuning::Duplicate_temperament, four, 0, {}, 0},
      {"selection outside the list", &Tuning::Remove_temperament, four, 7, {}, 7},
  };
  for (const Case& c : cases) {
    List(c.before, c.selected);
    // Each table follows its name.
    std::vector<std::pair<std::string, Table>> entries;
    for (std::size_t i = 0; i < c.before.size(); i++) entries.push_back({c.before[i], t.L_temperaments[i]});
    marks = 0;
    const bool changed = (t.*c.op)();
    EXPECT_EQ(changed, !c.after.empty()) << c.name;
    EXPECT_EQ(t.L_temperaments_name, c.after.empty() ? c.before : c.after) << c.name;
    EXPECT_EQ(t.temperament, c.selected_after) << c.name;
    EXPECT_EQ(marks, changed ? 1 : 0) << c.name;
    ASSERT_EQ(t.L_temperaments.size(), t.L_temperaments_name.size()) << c.name;
    for (std::size_t i = 0; i < t.L_temperaments_name.size(); i++) {
      for (const auto& e : entries) {
        if (e.first == t.L_temperaments_name[i]) {
          EXPECT_EQ(t.L_temperaments[i], e.second) << c.name << " " << i;
        }
      }
    }
  }
}

TEST_F(Temperament_list, NameFieldRenamesOnlyInEditModeAndNeverEntryZeroOrToEmpty) {
  List({"Adaptative", "Harmonic", "Harmonic"}, 2);
  t.Rename_temperament("Copy");
  EXPECT_EQ(t.L_temperaments_name[2], "Harmonic") << "a refresh outside edit mode renames nothing";
  EXPECT_EQ(t.name_temper, "Copy");
  t.Edit_Temperament = 1;
  t.Rename_temperament("Copy 2");
  EXPECT_EQ(t.L_temperaments_name, (Names{"Adaptative", "Harmonic", "Copy 2"})) << "the original keeps its name";
  t.Rename_temperament("");
  EXPECT_EQ(t.L_temperaments_name[2], "Copy 2");
  EXPECT_EQ(t.name_temper, "Copy 2");
  t.temperament = 0;
  t.Rename_temperament("Other");
  EXPECT_EQ(t.L_temperaments_name[0], "Adaptative");
  EXPECT_EQ(t.name_temper, "Other");
}

TEST_F(Temperament_list, CentreLaysTheTemperamentOnTheReferenceAndIsIdempotent) {
  lattice.Ln_min = {-1, 1, 0, 1};
  t.key_n_ref = 67;
  t.L_shift = {2, -1};
  t.key_ref = 64;
  for (int round = 1; round <= 2; round++) {
    t.Center_Temperament();
    EXPECT_EQ(t.L_shift, lattice.Ln_min) << round;
    EXPECT_EQ(t.key_ref, 67) << round;
    EXPECT_EQ(marks, round);
  }
  // key_min now gets the temperament's first position plus the reference.
  t.temperament = 1;
  V L_n;
  double dis;
  EXPECT_NEAR(t.Get_pitch(67, L_n, dis), lattice.X0 + Pitch_x(lattice.Ln_min), 1e-9);
}

TEST_F(Temperament_list, AdjustKeyMinRoundsToTheNearestKeyHalvesUp) {
  t.temperament = 1;  // a fixed table: key 60 sounds at the lattice's base pitch
  for (auto [base, expected] : {std::pair{61.5, 62}, {60.49, 60}, {58.6, 59}}) {
    lattice.X0 = base;
    t.key_n_ref = 60;
    t.Adjust_key_min();
    EXPECT_EQ(t.key_n_ref, expected) << base;
  }
  EXPECT_EQ(marks, 3);
}

TEST_F(Temperament_list, BuiltInListExport) {
  std::istringstream lines(Exported());
  std::vector<std::string> L;
  for (std::string line; std::getline(lines, line);) L.push_back(line);
  ASSERT_GT(L.size(), 20u);
  const Names head{"This file contains a list of temperaments.",
                   " It is written automatically in manager.",
                   " Do not edit it, except if you respect the conventions.",
                   "vector<T>, size=9",
                   "Adaptative",
                   "Harmonic",
                   "Septicemie",
                   "Cube",
                   "Zarlino",
                   "Zarlino_3-7",
                   "Double_star",
                   "Pythagore",
                   "Charme",
                   "",
                   "vector<T>, size=9",
                   "vector<T>, size=0",
                   "",
                   "vector<T>, size=12",
                   "vector<T>, size=1",
                   "0",
                   ""};
  EXPECT_EQ(Names(L.begin(), L.begin() + std::ptrdiff_t(head.size())), head);
  EXPECT_EQ(L.back(), "");
  EXPECT_EQ(L[L.size() - 2], "") << "the last table ends with its empty line, then the final one";
}

TEST_F(Temperament_list, RoundTripGivesBackTheListWithUnderscoresAndSelectsTheLast) {
  Tuning original(0, 0);
  original.L_temperaments_name[1] = "two words";
  original.L_temperaments[2][3] = V{-2, 0, 0, 0, 0, 0, 0, 1};
  std::ostringstream os;
  original.Write_temperaments(os);
  List({"Adaptative", "Other"}, 1);
  std::istringstream is(os.str());
  std::string error;
  ASSERT_TRUE(t.Read_temperaments(is, Temperament_list_refusal, error)) << error;
  Names names = original.L_temperaments_name;
  for (std::string& n : names)
    for (char& c : n)
      if (c == ' ') c = '_';
  EXPECT_EQ(t.L_temperaments_name, names);
  EXPECT_EQ(t.L_temperaments, original.L_temperaments);
  EXPECT_EQ(t.temperament, 8);
  EXPECT_EQ(marks, 1);
}

TEST_F(Temperament_list, FreeWordsAroundTheCountsAndOneEntrySelectsZero) {
  std::istringstream is("edited header without the sign\nnames size=1\nAdaptative\ntables size=1\n size=0\n");
  List({"Adaptative", "Harmonic"}, 1);
  std::string error;
  ASSERT_TRUE(t.Read_temperaments(is, nullptr, error)) << error;
  EXPECT_EQ(t.L_temperaments_name, Names{"Adaptative"});
  EXPECT_EQ(t.L_temperaments.size(), 1u);
  EXPECT_EQ(t.temperament, 0);
}

// A list of 1,001 entries, each fixed one sound.
std::string Over_a_thousand() {
  Tuning u(0, 0);
  while (u.L_temperaments.size() < 1001) {
    u.L_temperaments.push_back(u.L_temperaments[1]);
    u.L_temperaments_name.push_back("copy");
  }
  std::ostringstream os;
  u.Write_temperaments(os);
  return os.str();
}

// A damaged file leaves the lists, the selection and the changed level as they were, and says where.
TEST_F(Temperament_list, DamagedFilesAreRefusedWhole) {
  const std::string good = [] {
    Tuning u(0, 0);
    std::ostringstream os;
    u.Write_temperaments(os);
    return os.str();
  }();
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"empty", "", "line 1: the file ends before the count of names"},
      {"names count unreadable", replaced("size=9", "size=nine"), "line 4: the count of names cannot be read"},
      {"negative count", replaced("size=9", "size=-3"), "line 4: the count of names"},
      {"names past the data", "h\nsize=3\nA\nB\n", "the file ends before name 3 of 3"},
      {"sign in the header", replaced("manager.", "manager=1."), "line 19: cannot read exponent"},
      {"cut in a table", good.substr(0, good.size() / 2), "the file ends before"},
      {"exponent unreadable", replaced("size=12\nvector<T>, size=1\n0\n", "size=12\nvector<T>, size=1\nx\n"),
       "line 20: cannot read exponent 1 of 1 of position 1 of 12 of temperament 2 of 9"},
      {"exponent past int", replaced("size=12\nvector<T>, size=1\n0\n", "size=12\nvector<T>, size=1\n99999999999\n"),
       "cannot read exponent 1 of 1"},
      {"more names than tables", replaced("size=9\nAdaptative", "size=10\nAdaptative\nExtra"),
       "the list is refused: a list has not as many names as entries"},
      {"no entry", "h\nsize=0\n\nsize=0\n", "the list is refused: a list holds no entry or more than 1000"},
      {"over a thousand", Over_a_thousand(), "the list is refused: a list holds no entry or more than 1000"},
      {"entry 0 with positions", replaced("size=9\nvector<T>, size=0\n", "size=9\nvector<T>, size=1\nsize=1\n0\n"),
       "the list is refused: the adaptive temperament (entry 0) holds positions"},
      {"a table of 11", replaced("size=12\nvector<T>, size=1\n0\n\n", "size=11\n"),
       "the list is refused: a fixed temperament has not 12 positions"},
      {"nine exponents", replaced("size=12\nvector<T>, size=1\n0\n", "size=12\nvector<T>, size=9\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"),
       "the list is refused: a temperament position has more than 8 exponents or one beyond 1000"},
      {"exponent past 1000", replaced("size=12\nvector<T>, size=1\n0\n", "size=12\nvector<T>, size=1\n1001\n"),
       "the list is refused: a temperament position has more than 8 exponents or one beyond 1000"},
      {"tables count past the data", replaced("\nvector<T>, size=9\nvector<T>, size=0", "\nvector<T>, size=10\nvector<T>, size=0"),
       "the file ends before the count of positions of temperament 10 of 10"},
  };
  for (const Case& c : cases) {
    List({"Adaptative", "Harmonic", "Cube"}, 2);
    const auto before = t.L_temperaments;
    marks = 0;
    std::istringstream is(c.text);
    std::string error;
    EXPECT_FALSE(t.Read_temperaments(is, Temperament_list_refusal, error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(t.L_temperaments_name, (Names{"Adaptative", "Harmonic", "Cube"})) << c.name;
    EXPECT_EQ(t.L_temperaments, before) << c.name;
    EXPECT_EQ(t.temperament, 2) << c.name;
    EXPECT_EQ(marks, 0) << c.name;
  }
}

}  // namespace
