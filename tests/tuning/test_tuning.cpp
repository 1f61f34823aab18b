#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tuning/tuning.h"

using V = std::vector<int>;

namespace {
std::string fraction(const V& L) {
  AB f = Convert_Ln_to_AB(L);
  return std::to_string(f.a) + "/" + std::to_string(f.b);
}
}  // namespace

TEST(TuningObject, SidesAndChannelTables) {
  Tuning gui(0, 0), audio(0, 1);
  EXPECT_TRUE(gui.L_mode_ch.empty());
  EXPECT_TRUE(gui.L_Ln_ch.empty());
  EXPECT_TRUE(gui.L_bend_ch.empty());
  ASSERT_EQ(audio.L_Ln_ch.size(), 16u);
  EXPECT_EQ(audio.L_Ln_ch[15], V(8, -64));
  EXPECT_EQ(audio.L_mode_ch, V(16, 0));
  EXPECT_EQ(audio.L_ch_in_ch, V(16, -1));
  EXPECT_EQ(audio.L_key_in_ch, V(16, -1));
  EXPECT_EQ(audio.L_lead_ch, V(16, 0));
  EXPECT_EQ(audio.L_bend_ch, std::vector<double>(16, -10.0));
  EXPECT_EQ(gui.L_ch_out, V(16, -1));
  EXPECT_EQ(gui.L_shift, V{0});
  EXPECT_EQ(gui.key_ref, 60);
  EXPECT_EQ(gui.key_n_ref, 60);
  EXPECT_EQ(gui.changed, 1);
  EXPECT_EQ(gui.s_MM, "no message yet");
  EXPECT_GE(audio.EC_in.capacity(), 100u);
}

TEST(TuningObject, InstanceColoursAndKeyNames) {
  struct Case {
    int index;
    unsigned colour;
  };
  for (Case c : {Case{0, 0xff0080ffu}, Case{4, 0xff0080ffu}, Case{8, 0xff0080ffu}, Case{5, 0xff00ff67u},
                 Case{2, 0xfff3ff00u}, Case{3, 0xffff00e7u}})
    EXPECT_EQ(unsigned(Tuning(c.index, 0).col), c.colour) << c.index;
  Tuning t(0, 0);
  ASSERT_EQ(t.L_names_keys.size(), 120u);
  EXPECT_EQ(t.L_names_keys[0], "C0");
  EXPECT_EQ(t.L_names_keys[60], "C5");
  EXPECT_EQ(t.L_names_keys[61], "Db5");
  EXPECT_EQ(t.L_names_keys[70], "Bb5");
  EXPECT_EQ(t.L_names_keys[119], "B9");
}

TEST(ColourAndNoteTables, EveryEntry) {
  const unsigned channels[16] = {0xff268bd2, 0xffb58900, 0xff6c71c4, 0xffdc322f, 0xffd33682, 0xff2aa198,
                                 0xff859900, 0xff0034f4, 0xffffff00, 0xffff00ff, 0xff8300fa, 0xff00dbff,
                                 0xff3bb1a3, 0xff799fb9, 0xffacacac, 0xff586e75};
  for (int c = 0; c < 16; c++) EXPECT_EQ(unsigned(L_colors_ch[std::size_t(c)]), channels[c]) << c;
  const char* names = "C Db D Eb E F Gb G Ab A Bb B";
  std::string joined;
  for (const char* n : Notes) joined += std::string(joined.empty() ? "" : " ") + n;
  EXPECT_EQ(joined, names);
  EXPECT_STREQ(Notes[61 % 12], "Db");
}

TEST(FixedTemperaments, EveryEntryOfTheNineTables) {
  struct Expected {
    const char* name;
    const char* fractions;
    const char* semitones;
    const char* lengths;  // vector length of each entry, trailing zeros kept
  };
  const Expected tables[] = {
      {"Harmonic", "1/1 17/16 9/8 19/16 5/4 21/16 11/8 3/2 25/16 13/8 7/4 15/8",
       "0.000 1.050 2.039 2.975 3.863 4.708 5.513 7.020 7.726 8.405 9.688 10.883", "172834523643"},
      {"Septicemie", "1/1 21/20 16/15 7/6 32/27 6/5 128/105 4/3 48/35 8/5 7/4 9/5",
       "0.000 0.845 1.117 2.669 2.941 3.156 3.429 4.980 5.468 8.137 9.688 10.176", "444444444444"},
      {"Cube", "1/1 35/32 9/8 315/256 5/4 21/16 45/32 3/2 105/64 7/4 15/8 63/32",
       "0.000 1.551 2.039 3.590 3.863 4.708 5.902 7.020 8.571 9.688 10.883 11.727", "142434324434"},
      {"Zarlino", "1/1 16/15 9/8 6/5 5/4 4/3 45/32 3/2 8/5 5/3 9/5 15/8",
       "0.000 1.117 2.039 3.156 3.863 4.980 5.902 7.020 8.137 8.844 10.176 10.883", "132332323333"},
      {"Zarlino 3-7", "1/1 9/8 8/7 7/6 9/7 21/16 4/3 3/2 32/21 12/7 7/4 63/32",
       "0.000 2.039 2.312 2.669 4.351 4.708 4.980 7.020 7.292 9.331 9.688 11.727", "444444444444"},
      {"Double star", "1/1 9/8 8/7 6/5 5/4 21/16 4/3 3/2 8/5 12/7 7/4 15/8",
       "0.000 2.039 2.312 3.156 3.863 4.708 4.980 7.020 8.137 9.331 9.688 10.883", "444444444444"},
      {"Pythagore", "1/1 256/243 9/8 32/27 81/64 4/3 729/512 3/2 128/81 27/16 16/9 243/128",
       "0.000 0.902 2.039 2.941 4.078 4.980 6.117 7.020 7.922 9.059 9.961 11.098", "122222222222"},
      {"Charme", "1/1 2187/2048 9/8 1215/1024 81/64 177147/131072 729/512 3/2 6561/4096 27/16 3645/2048 243/128",
       "0.000 1.137 2.039 2.961 4.078 5.215 6.117 7.020 8.156 9.059 9.980 11.098", "122322222232"},
  };
  Tuning t(0, 0);
  ASSERT_EQ(t.L_temperaments_name.size(), 9u);
  ASSERT_EQ(t.L_temperaments.size(), 9u);
  EXPECT_EQ(t.L_temperaments_name[0], "Adaptative");
  EXPECT_TRUE(t.L_temperaments[0].empty());
  EXPECT_EQ(t.temperament, 0);
  for (std::size_t k = 1; k < 9; k++) {
    const Expected& e = tables[k - 1];
    EXPECT_EQ(t.L_temperaments_name[k], e.name);
    const auto& table = t.L_temperaments[k];
    ASSERT_EQ(table.size(), 12u) << e.name;
    std::string fr, st, len;
    for (const V& p : table) {
      fr += (fr.empty() ? "" : " ") + fraction(p);
      char buf[16];
      std::snprintf(buf, sizeof buf, "%.3f", Pitch_x(p));
      st += (st.empty() ? "" : " ") + std::string(buf);
      len += char('0' + p.size());
    }
    EXPECT_EQ(fr, e.fractions) << e.name;
    EXPECT_EQ(st, e.semitones) << e.name;
    EXPECT_EQ(len, e.lengths) << e.name;
  }
}

TEST(FixedTemperaments, NormalisingBringsAnyOctaveIntoPlaceAndSorts) {
  // The built-in points given in lower octaves and in reverse order give the same tables.
  Tuning t(0, 0);
  for (std::size_t k = 1; k < t.L_temperaments.size(); k++) {
    auto table = t.L_temperaments[k];
    std::reverse(table.begin(), table.end());
    for (std::size_t i = 0; i < table.size(); i++) table[i][0] -= int(i % 4) * 3 + 1;  // from below: a unison from above would stay at 12
    Normalise_temperament(table);
    EXPECT_EQ(table, t.L_temperaments[k]) << t.L_temperaments_name[k];
  }
  std::vector<V> edge{{1}, {-1}, {2, 0, 0, 0, 0, 0, 0, -1}};  // exactly 12 stays; 1/2 and 4/19 go up
  Normalise_temperament(edge);
  EXPECT_EQ(edge, (std::vector<V>{{0}, {5, 0, 0, 0, 0, 0, 0, -1}, {1}}));
}

TEST(FixedTemperaments, ShiftSteps) {
  struct Case {
    V step;
    V shift;
    int key_ref;
  };
  const Case cases[] = {{{0, 1}, {-1, 1}, 67},        {{0, 0, 1}, {-2, 0, 1}, 64}, {{0, -1}, {2, -1}, 65},
                        {{0, 0, 0, 1}, {-2, 0, 0, 1}, 70}, {{0, 0, -1}, {3, 0, -1}, 68}, {{0, 0, 0, -1}, {3, 0, 0, -1}, 62}};
  for (const Case& c : cases) {
    Tuning t(0, 0);
    V step = c.step;
    t.Temperament_shift(step);
    EXPECT_EQ(t.L_shift, c.shift);
    EXPECT_EQ(t.key_ref, c.key_ref);
  }
  Tuning t(0, 0);
  for (int i = 0; i < 12; i++) {
    V step{0, 1};
    t.Temperament_shift(step);
    EXPECT_GE(t.key_ref, 60);
    EXPECT_LE(t.key_ref, 71);
  }
  EXPECT_EQ(t.key_ref, 60);
  EXPECT_EQ(t.L_shift, (V{-19, 12}));
}

TEST(FixedTemperaments, ShiftMarksItsDependents) {
  static int marks = 0;
  marks = 0;
  Tuning_mark_dependents = [](Tuning&) { marks++; };
  Tuning t(0, 0);
  V step{0, 1};
  t.Temperament_shift(step);
  Tuning_mark_dependents = nullptr;
  EXPECT_EQ(marks, 1);
}
