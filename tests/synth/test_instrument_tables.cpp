// The built-in tone tables against the makers' lists: counts, runs, categories and the rows that tell
// whether the data was taken over right.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "synth/instrument_selection.h"
#include "synth/sound_list_roland_fp_7F.h"
#include "synth/sound_list_roland_integra_7.h"
#include "synth/sound_list_synthe_brenk.h"

namespace {

using Strings = std::vector<std::string>;

// The copy is made on the first call and then shared by the tests, so rows and pointers into the
// table stay valid until the program ends. Callers get a const reference and cannot disturb each
// other.
const Instrument_table& Brenk() {
  static const Instrument_table t = Copy_instrument_table(L_instruments_synthe_brenk_, N_instruments_synthe_brenk_);
  return t;
}
const Instrument_table& Fp7() {
  static const Instrument_table t = Copy_instrument_table(L_instruments_fp7_, N_instruments_fp7_);
  return t;
}
const Instrument_table& Integra7() {
  static const Instrument_table t = Copy_instrument_table(L_instruments_integra7_, N_instruments_integra7_);
  return t;
}

// std::tie builds a tuple of references, so comparing a row with a tuple of expected values copies
// no strings. The row must outlive the result, which holds here because the rows live in the
// static tables.
auto Fields(const Instrument_row& r) {
  return std::tie(r.bank, r.group, r.number, r.name, r.MSB, r.LSB, r.PC, r.category);
}

// Returns the categories of one bank in the order the tests rely on: each category once, at the
// place of its first row. That order is also the index order of the selectors' category lists.
Strings Categories(const Instrument_table& t, const std::string& bank) {
  Strings out;
  Distinct_categories(t, bank, out);
  return out;
}

}  // namespace

// MSB and LSB are kept as sent, 0 to 127, while PC counts from 1 to 128 and goes out as PC - 1. A
// table that stored PC from 0 would show up here wherever it held program 0.
TEST(InstrumentTables, EveryRowIsWellFormed) {
  for (const Instrument_table* t : {&Brenk(), &Fp7(), &Integra7()})
    for (const Instrument_row& r : *t) {
      // The name identifies the offending row in a failure report, and the checks are EXPECTs, so
      // one run lists every bad row instead of stopping at the first.
      SCOPED_TRACE(r.name);
      EXPECT_FALSE(r.bank.empty() || r.group.empty() || r.name.empty() || r.category.empty());
      EXPECT_TRUE(r.MSB >= 0 && r.MSB <= 127 && r.LSB >= 0 && r.LSB <= 127);
      EXPECT_TRUE(r.PC >= 1 && r.PC <= 128);
    }
}

TEST(InstrumentTables, InternalSynthesizerListInFull) {
  // The rows stand in table order, because that order fixes the category and name lists shown to
  // the user. In each row number is PC - 1, as in 73 and 74 for "Flute"; "noise8" (8 and 9)
  // follows "wind" although its program is lower.
  const std::vector<std::tuple<int, std::string, int, std::string>> rows = {
      {73, "Flute", 74, "Flutes"},       {79, "Flute 79", 80, "Flutes"},     {80, "Flute 80", 81, "Flutes"},
      {120, "sinus", 121, "Synthetic"},  {121, "triangle", 122, "Synthetic"}, {122, "square", 123, "Synthetic"},
      {123, "wind", 124, "Synthetic"},   {8, "noise8", 9, "Synthetic"},      {0, "Piano", 1, "Piano"},
      {33, "Electr. Bass", 34, "Bass"}};
  // Must be an ASSERT: with a shorter table the loop below would index past its end.
  ASSERT_EQ(Brenk().size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& [number, name, pc, category] = rows[i];
    // Bank, group, MSB and LSB are the same in all ten rows, so they are filled in here rather
    // than repeated in the list.
    EXPECT_EQ(Fields(Brenk()[i]), std::make_tuple("--", "--", number, name, 0, 0, pc, category)) << "row " << i + 1;
  }
  Strings banks;
  Distinct_banks(Brenk(), banks);
  EXPECT_EQ(banks, Strings{"--"});
  EXPECT_EQ(Categories(Brenk(), "--"), (Strings{"Flutes", "Synthetic", "Piano", "Bass"}));
}

// The FP-7F list lacks the instrument's own tones that could not be gathered (all of "Organ" and
// "STRINGS/PAD" among them); the rows that are there keep the maker's numbering and categories.
TEST(InstrumentTables, Fp7fRowsThatArePresent) {
  const Instrument_table& t = Fp7();
  EXPECT_EQ(t.size(), 270u);
  Strings banks;
  Distinct_banks(t, banks);
  EXPECT_EQ(banks, Strings{"--"});
  EXPECT_EQ(Categories(t, "--"), (Strings{"E.Piano", "Guitar/Bass", "PIANO", "Voice/Others"}));

  // Contiguous runs in the maker's order, numbers rising within each category's range.
  const std::map<std::string, std::pair<int, int>> number_range = {
      {"E.Piano", {1, 15}}, {"Guitar/Bass", {1, 12}}, {"PIANO", {1, 11}}, {"Voice/Others", {1, 278}}};
  // Categories whose run has ended. With rows E.Piano, Guitar/Bass, E.Piano, the second row puts
  // E.Piano in the set, and the third then fails the check at the end of the loop.
  std::set<std::string> closed;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const Instrument_row& r = t[i];
    SCOPED_TRACE(r.category + " " + std::to_string(r.number));
    EXPECT_EQ(r.group, "--");
    // Stops the test at an unknown category, since the at() calls below would throw for it.
    ASSERT_TRUE(number_range.count(r.category));
    EXPECT_GE(r.number, number_range.at(r.category).first);
    EXPECT_LE(r.number, number_range.at(r.category).second);
    // Strictly rising numbers allow gaps for the absent tones but no repeats. The comparison is
    // confined to one category because numbering starts again with the next one.
    if (i > 0 && t[i - 1].category == r.category) {
      EXPECT_GT(r.number, t[i - 1].number);
    } else if (i > 0) {
      closed.insert(t[i - 1].category);
    }
    EXPECT_FALSE(closed.count(r.category)) << "category run interrupted";
  }

  // Voice/Others: the instrument's tones (MSB 0, 1 or 8), 9 drum sets, then the full General MIDI 2 set.
  int drum_sets = 0, gm2 = 0;
  for (const Instrument_row& r : t) {
    if (r.category != "Voice/Others") continue;
    SCOPED_TRACE(r.number);
    // The bounds split "Voice/Others" by number: up to 13 the own tones, 14 to 22 the drum sets,
    // 23 to 278 the General MIDI 2 tones.
    if (r.number <= 13) {
      EXPECT_TRUE(r.MSB == 0 || r.MSB == 1 || r.MSB == 8);
    } else if (r.number <= 22) {
      // The comparison adds 1 or 0, so a row with the wrong bank numbers shows as a total that is
      // too low.
      drum_sets += (r.MSB == 120 && r.LSB == 0);
    } else {
      gm2 += (r.MSB == 121);
    }
  }
  // 22 - 13 = 9 and 278 - 22 = 256. As the numbers rise strictly and end at 278 at the latest,
  // these totals also prove that no number from 14 to 278 is absent.
  EXPECT_EQ(drum_sets, 9);
  EXPECT_EQ(gm2, 256);
}

TEST(InstrumentTables, Fp7fTellingRowsAndDuplicates) {
  const Instrument_table& t = Fp7();
  using Row = std::tuple<std::string, std::string, int, std::string, int, int, int, std::string>;
  const std::vector<Row> telling = {
      {"--", "--", 1, "Vintage EP", 0, 67, 5, "E.Piano"},     {"--", "--", 1, "Nylon-str.Gt", 0, 0, 25, "Guitar/Bass"},
      {"--", "--", 1, "Grand Piano1", 0, 68, 1, "PIANO"},     {"--", "--", 11, "Coupled Hps.", 8, 66, 7, "PIANO"},
      {"--", "--", 9, "Alto Sax", 0, 67, 66, "Voice/Others"}, {"--", "--", 163, "Alto Sax", 121, 0, 66, "Voice/Others"},
      {"--", "--", 278, "Explosion", 121, 3, 128, "Voice/Others"}};
  // Each row is looked up by category and number together, because the number alone is ambiguous:
  // E.Piano, Guitar/Bass and PIANO each have a number 1. The pair is unique, as the previous test
  // shows, so the search need not stop at a match.
  for (const Row& want : telling) {
    const Instrument_row* found = nullptr;
    for (const Instrument_row& r : t)
      if (r.category == std::get<7>(want) && r.number == std::get<2>(want)) found = &r;
    ASSERT_NE(found, nullptr) << std::get<3>(want);
    EXPECT_EQ(Fields(*found), want);
  }
  // The first and last entries of the list double as the expected ends of the table, so new
  // entries belong between them.
  EXPECT_EQ(Fields(t.front()), telling.front());
  EXPECT_EQ(Fields(t.back()), telling.back());

  // By numbers the General MIDI 2 "Alto Sax" is found; by name the instrument's own one.
  const Instrument_row* by_numbers = Find_instrument(t, 121, 0, 66);
  ASSERT_NE(by_numbers, nullptr);
  EXPECT_EQ(by_numbers->number, 163);
  // Both "Alto Sax" rows have PC 66 and share bank and category; only MSB and LSB tell them apart.
  // The search by name returns the earlier row, number 9 with 0/67/66, and this is why a choice
  // made by numbers can end on other numbers.
  const Instrument_row* by_name = Find_instrument(t, "--", "Voice/Others", "Alto Sax");
  ASSERT_NE(by_name, nullptr);
  EXPECT_EQ(by_name->number, 9);
  int woodblock_numbers = 0;
  for (const Instrument_row& r : t) woodblock_numbers += (r.MSB == 121 && r.LSB == 0 && r.PC == 116);
  EXPECT_EQ(woodblock_numbers, 1);
}

TEST(InstrumentTables, Integra7Runs) {
  struct Run {
    // Position of the run's first row in the whole table, counted from 1. It equals the previous
    // run's first plus its count, for example 1 + 256 = 257.
    int first;
    const char* bank;
    const char* group;
    int count, MSB, LSB_low, LSB_high;
    bool gm2;  // General MIDI 2 runs keep the standard's programs; the others count 128 programs per LSB
  };
  const Run runs[] = {
      {1, "Super Natural", "Acoustic Tone", 256, 89, 64, 65, false},
      {257, "Super Natural", "Synth Tone", 1109, 95, 64, 72, false},
      {1366, "Super Natural", "Drum Kits", 26, 88, 64, 64, false},
      {1392, "PCM", "Synth Tone", 896, 87, 64, 70, false},
      {2288, "PCM", "Drum Kits", 14, 86, 64, 64, false},
      {2302, "PCM", "GM2 Tone", 256, 121, 0, 9, true},
      {2558, "PCM", "GM2 Drum Kit", 9, 120, 0, 0, true},
      {2567, "Super Natural", "ExSN1- Ethnic", 17, 89, 96, 96, false},
      {2584, "Super Natural", "ExSN2-Wood Winds", 17, 89, 97, 97, false},
      {2601, "Super Natural", "ExSN3-Session", 50, 89, 98, 98, false},
      {2651, "Super Natural", "ExSN4-A.Guitar", 12, 89, 99, 99, false},
      {2663, "Super Natural", "ExSN5-Brass", 12, 89, 100, 100, false},
      {2675, "Super Natural", "ExSN6-SFX", 7, 88, 101, 101, false},
      {2682, "SRX-01 (Dynamic Drum Kits)", "PCM Synth Tone", 41, 93, 0, 0, false},
      {2723, "SRX-01 (Dynamic Drum Kits)", "PCM Drum Kit", 79, 92, 0, 0, false},
      {2802, "SRX-02 (Concert Piano)", "PCM Synth Tone", 50, 93, 1, 1, false},
      {2852, "SRX-03 (Studio SRX)", "PCM Synth Tone", 128, 93, 2, 2, false},
      {2980, "SRX-03 (Studio SRX)", "PCM Drum Kit", 12, 92, 2, 2, false},
      {2992, "SRX-04 (Symphonique Strings)", "PCM Synth Tone", 128, 93, 3, 3, false},
      {3120, "SRX-05 (Supreme Dance)", "PCM Synth Tone", 312, 93, 4, 6, false},
      {3432, "SRX-05 (Supreme Dance)", "PCM Drum Kit", 34, 92, 4, 4, false},
      {3466, "SRX-06 (Complete Orchestra)", "PCM Synth Tone", 449, 93, 7, 10, false},
      {3915, "SRX-06 (Complete Orchestra)", "PCM Drum Kit", 5, 92, 7, 7, false},
      {3920, "SRX-07 (Ultimate Keys)", "PCM Synth Tone", 475, 93, 11, 14, false},
      {4395, "SRX-07 (Ultimate Keys)", "PCM Drum Kit", 11, 92, 11, 11, false},
      {4406, "SRX-08 (Platinum Trax)", "PCM Synth Tone", 448, 93, 15, 18, false},
      {4854, "SRX-08 (Platinum Trax)", "PCM Drum Kit", 21, 92, 15, 15, false},
      {4875, "SRX-09 (World Collection)", "PCM Synth Tone", 414, 93, 19, 22, false},
      {5289, "SRX-09 (World Collection)", "PCM Drum Kit", 12, 92, 19, 19, false},
      {5301, "SRX-10 (Big Brass Ensemble)", "PCM Synth Tone", 100, 93, 23, 23, false},
      {5401, "SRX-11 (Complete Piano)", "PCM Synth Tone", 42, 93, 24, 24, false},
      {5443, "SRX-12 (Classic Eps)", "PCM Synth Tone", 50, 93, 26, 26, false},
      {5493, "Expansion PCM", "PCM Synth Tone - ExPCM", 512, 97, 0, 3, false},
      {6005, "Expansion PCM", "PCM Drum Kit - ExPCM", 19, 96, 0, 0, false},
  };
  const Instrument_table& t = Integra7();
  ASSERT_EQ(t.size(), 6023u);
  // Index from 0 into the whole table, carried on from run to run, while n restarts at 1 in each.
  // The counts must add up to the 6023 rows asserted above, because t[row] is read without a
  // bounds check.
  std::size_t row = 0;
  for (const Run& run : runs) {
    SCOPED_TRACE(std::string(run.bank) + " / " + run.group);
    // Checks the list of runs against itself: after the first 256 rows row is 256, so the second
    // run must start at 257. A mistyped count stops the test here rather than causing a mismatch
    // in every later row.
    ASSERT_EQ(static_cast<int>(row) + 1, run.first);
    // Both start values lie outside 0 to 127, so the first row of the run replaces them.
    int lsb_low = 128, lsb_high = -1;
    for (int n = 1; n <= run.count; ++n, ++row) {
      const Instrument_row& r = t[row];
      ASSERT_EQ(r.bank, run.bank) << "row " << row + 1;
      ASSERT_EQ(r.group, run.group) << "row " << row + 1;
      EXPECT_EQ(r.number, n);
      EXPECT_EQ(r.MSB, run.MSB);
      lsb_low = std::min(lsb_low, r.LSB);
      lsb_high = std::max(lsb_high, r.LSB);
      if (!run.gm2) {
        // The LSB goes up by one after every 128 tones. In the run of 1109 synth tones, n = 128
        // gives LSB 64 and PC 128, n = 129 gives LSB 65 and PC 1, and n = 1109 gives LSB 72 and PC
        // 85.
        EXPECT_EQ(r.LSB, run.LSB_low + (n - 1) / 128) << "row " << row + 1;
        EXPECT_EQ(r.PC, (n - 1) % 128 + 1) << "row " << row + 1;
      } else if (n == 1) {
        // The first row has nothing to be compared with inside its run: the row before "GM2 Tone"
        // is drum kit 14 with PC 14, and PC 1 after it is correct.
        EXPECT_EQ(r.PC, 1);
      } else {
        // Equal programs are allowed, since General MIDI 2 lists several variations of one program
        // under different LSBs.
        EXPECT_GE(r.PC, t[row - 1].PC) << "row " << row + 1;
      }
    }
    // For the General MIDI 2 runs this is the only check on the LSB: the rows may mix values, but
    // the lowest and highest must both occur.
    EXPECT_EQ(lsb_low, run.LSB_low);
    EXPECT_EQ(lsb_high, run.LSB_high);
  }
  EXPECT_EQ(row, t.size());
}

TEST(InstrumentTables, Integra7BanksAndCategories) {
  const Instrument_table& t = Integra7();
  Strings banks;
  Distinct_banks(t, banks);
  // Banks appear in order of their first row. "Super Natural" returns at row 2567, after "PCM",
  // yet is listed once, and "SRX-10 (Big Brass Ensemble)" gets index 11.
  EXPECT_EQ(banks, (Strings{"Super Natural", "PCM", "SRX-01 (Dynamic Drum Kits)", "SRX-02 (Concert Piano)",
                            "SRX-03 (Studio SRX)", "SRX-04 (Symphonique Strings)", "SRX-05 (Supreme Dance)",
                            "SRX-06 (Complete Orchestra)", "SRX-07 (Ultimate Keys)", "SRX-08 (Platinum Trax)",
                            "SRX-09 (World Collection)", "SRX-10 (Big Brass Ensemble)", "SRX-11 (Complete Piano)",
                            "SRX-12 (Classic Eps)", "Expansion PCM"}));
  // Gathered over the whole table, as Categories() looks at one bank only.
  Strings all;
  for (const Instrument_row& r : t)
    if (Index_of(all, r.category) < 0) all.push_back(r.category);
  // Names are compared as exact text, so "Drum" and "Drums" remain two categories.
  EXPECT_EQ(all, (Strings{"Ac.Piano", "Other Keyboards", "Organ", "E.Guitar", "Dist.Guitar", "Ac.Bass", "E.Bass",
                          "Ac.Guitar", "Accordion/Harmonica", "Bell/Mallet", "Percussion", "Plucked/Stroke",
                          "Strings", "Vox/Choir", "Brass", "Sax", "Wind", "Flute", "Synth Pad/Strings", "Pulsating",
                          "Synth Brass", "Synth PolyKey", "Synth Bellpad", "Synth Seq/Pop", "Synth Bass",
                          "Synth Lead", "FX", "E.Piano", "Hit", "Drum", "Drums", "Beat-Groove", "Sound FX",
                          "Recorder", "Phrase", "Ensemble Strings"}));
  // The banks share categories: 31 and 34 add up to more than the 36 of the whole table.
  EXPECT_EQ(Categories(t, "Super Natural").size(), 31u);
  EXPECT_EQ(Categories(t, "PCM").size(), 34u);
  EXPECT_EQ(Categories(t, "SRX-01 (Dynamic Drum Kits)"), Strings{"Drum"});
  EXPECT_EQ(Categories(t, "SRX-10 (Big Brass Ensemble)"), Strings{"Brass"});
  EXPECT_EQ(Categories(t, "SRX-12 (Classic Eps)"), (Strings{"E.Piano", "Other Keyboards"}));
}

TEST(InstrumentTables, Integra7TellingRowsAndDuplicates) {
  const Instrument_table& t = Integra7();
  using Row = std::tuple<std::string, std::string, int, std::string, int, int, int, std::string>;
  // The leading int is the row's position in the whole table, counted from 1; the number inside
  // the row restarts with each group. The last entry is row 6023 and number 19, as its run starts
  // at 6005.
  const std::vector<std::pair<int, Row>> telling = {
      {1, {"Super Natural", "Acoustic Tone", 1, "Full Grand 1", 89, 64, 1, "Ac.Piano"}},
      {257, {"Super Natural", "Synth Tone", 1, "JP8 Strings1", 95, 64, 1, "Synth Pad/Strings"}},
      {1392, {"PCM", "Synth Tone", 1, "128voicePno", 87, 64, 1, "Ac.Piano"}},
      {2302, {"PCM", "GM2 Tone", 1, "Piano 1", 121, 0, 1, "Ac.Piano"}},
      {2558, {"PCM", "GM2 Drum Kit", 1, "GM2 STANDARD", 120, 0, 1, "Drum"}},
      {2682, {"SRX-01 (Dynamic Drum Kits)", "PCM Synth Tone", 1, "Kick 1 Menu", 93, 0, 1, "Drum"}},
      {5443, {"SRX-12 (Classic Eps)", "PCM Synth Tone", 1, "Pure EP1", 93, 26, 1, "E.Piano"}},
      {6023, {"Expansion PCM", "PCM Drum Kit - ExPCM", 19, "Dance Kit 3", 96, 0, 19, "Drum"}}};
  for (const auto& [row, want] : telling) EXPECT_EQ(Fields(t[row - 1]), want) << "row " << row;

  // Repeated numbers: only Woodblock then Castanets; a search by number finds Woodblock.
  std::map<std::tuple<int, int, int>, std::vector<std::string>> by_numbers;
  // Names are appended in table order, so the first name of a shared entry is the one a search
  // from the top meets first.
  for (const Instrument_row& r : t) by_numbers[{r.MSB, r.LSB, r.PC}].push_back(r.name);
  for (const auto& [numbers, names] : by_numbers)
    if (names.size() > 1) {
      EXPECT_EQ(names, (Strings{"Woodblock", "Castanets"}));
    }
  const Instrument_row* found = Find_instrument(t, 121, 0, 116);
  ASSERT_NE(found, nullptr);
  // The number is taken from the found row itself, so the comparison covers the other seven
  // fields.
  EXPECT_EQ(Fields(*found), std::make_tuple("PCM", "GM2 Tone", found->number, "Woodblock", 121, 0, 116, "Percussion"));

  // Twelve repeated (bank, category, name) triples, all in "PCM".
  std::map<std::tuple<std::string, std::string, std::string>, int> triples;
  for (const Instrument_row& r : t) ++triples[{r.bank, r.category, r.name}];
  int repeated = 0;
  for (const auto& [triple, n] : triples)
    if (n > 1) {
      // Counts distinct triples, not surplus rows: a name that occurred three times would still
      // add one.
      ++repeated;
      EXPECT_EQ(std::get<0>(triple), "PCM") << std::get<2>(triple);
    }
  EXPECT_EQ(repeated, 12);
  // The first element spells out std::pair so that the type of the braced list can be deduced; the
  // others convert to it. Looking up an absent triple would insert it with count 0 and fail the
  // check, without touching the total above.
  for (auto [category, name] : {std::pair{"Bell/Mallet", "Music Box"}, {"Bell/Mallet", "Steel Drums"},
                                {"E.Bass", "Slap Bass 1"}, {"Sax", "Alto Sax"}})
    EXPECT_GT((triples[{"PCM", category, name}]), 1) << name;
}
