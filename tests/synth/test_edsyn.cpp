// The internal synthesizer's selector: the cascade of lists, the messages queued for a choice, the
// note views' octave range, the hub refreshes, and the bounded list while no synthesizer drains it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "recording_hub.h"
#include "synth/edsyn.h"

namespace {

using Strings = std::vector<std::string>;

const std::vector<std::pair<int, int>> edsyn_controllers = {{7, 127}, {91, 100}, {93, 127}, {92, 0}};

Midi_list_t Take(EdSyn& e) {  // what the block loop would hand to the synthesizer
  Midi_list_t out;
  std::lock_guard<std::mutex> lock(e.mtx_L_midi_messages);
  out.swap(e.L_midi_messages);
  return out;
}

}  // namespace

TEST(EdSyn, DefaultProgramSelectsSinus) {
  Recording_hub hub;
  EdSyn e(nullptr);
  e.af_choix_PC();
  EXPECT_EQ(e.Lbank, Strings{"--"});
  EXPECT_EQ(e.Lcategory, (Strings{"Flutes", "Synthetic", "Piano", "Bass"}));
  EXPECT_EQ(e.Lnames, (Strings{"sinus", "triangle", "square", "wind", "noise8"}));
  EXPECT_EQ(std::make_tuple(e.choix_bank, e.choix_category, e.choix_name), std::make_tuple(0, 1, 0));
  EXPECT_EQ(Take(e), Expected_selection(0, 0, 121, edsyn_controllers));
  EXPECT_EQ(Recording_hub::Log(), Strings{"range 2 9"});  // editor closed: no control refresh
}

TEST(EdSyn, ProgramsSelectTheirInstrumentAndViewRange) {
  struct Case {
    int program;
    const char* category;
    const char* name;
    const char* range;  // nullptr: the views keep their range
  };
  const Case cases[] = {{9, "Synthetic", "noise8", "range 2 9"}, {34, "Bass", "Electr. Bass", "range 3 5"},
                        {1, "Piano", "Piano", "range 2 8"},      {74, "Flutes", "Flute", "range 4 8"},
                        {81, "Flutes", "Flute 80", "range 4 8"}, {124, "Synthetic", "wind", "range 2 9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Recording_hub hub;
    EdSyn e(nullptr);
    e.choix_PC = c.program;
    e.af_choix_PC();
    EXPECT_EQ(e.Lcategory[e.choix_category], c.category);
    EXPECT_EQ(e.Lnames[e.choix_name], c.name);
    EXPECT_EQ(Take(e), Expected_selection(0, 0, c.program, edsyn_controllers));
    EXPECT_EQ(Recording_hub::Log(), Strings{c.range});
  }
}

TEST(EdSyn, NumbersWithoutARowChangeNothing) {
  for (auto [msb, lsb, pc] : {std::tuple{0, 0, 2}, {1, 0, 121}, {0, 3, 121}}) {
    Recording_hub hub;
    EdSyn e(nullptr);
    e.p_com = Recording_hub::Fake_com();
    e.choix_MSB = msb, e.choix_LSB = lsb, e.choix_PC = pc;
    e.af_choix_PC();
    EXPECT_TRUE(e.L_midi_messages.empty());
    EXPECT_EQ(e.Lcategory, Strings{"--"});
    EXPECT_EQ(std::make_tuple(e.choix_MSB, e.choix_LSB, e.choix_PC), std::make_tuple(msb, lsb, pc));
    EXPECT_TRUE(Recording_hub::Log().empty());
  }
}

// With the editor open every step refreshes its control, in cascade order, then the views.
TEST(EdSyn, HubRefreshesFollowTheCascade) {
  Recording_hub hub;
  EdSyn e(nullptr);
  e.p_com = Recording_hub::Fake_com();
  e.choix_PC = 9;
  e.af_choix_PC();  // the numbers equal the row's: no program refresh
  EXPECT_EQ(Recording_hub::Log(),
            (Strings{"EdSyn_choix_category", "EdSyn_choix_name", "range 2 9", "Tunplot_o_min"}));

  Recording_hub::Log().clear();
  e.choix_category = 0;  // "Flutes"; "noise8" was name 4, beyond the three flutes
  e.choix_name = 4;
  e.af_choix_category();
  EXPECT_EQ(e.Lnames, (Strings{"Flute", "Flute 79", "Flute 80"}));
  EXPECT_EQ(e.choix_name, 0);
  EXPECT_EQ(e.choix_PC, 74);
  EXPECT_EQ(Recording_hub::Log(), (Strings{"EdSyn_choix_name", "EdSyn_choix_PC", "range 4 8", "Tunplot_o_min"}));
  EXPECT_EQ(Take(e), Expected_selection(0, 0, 74, edsyn_controllers));
}

TEST(EdSyn, GuardsAndPlaceholderLists) {
  Recording_hub hub;
  EdSyn e(nullptr);
  e.p_com = Recording_hub::Fake_com();
  e.af_choix_name();  // the placeholder texts name no instrument
  EXPECT_TRUE(e.L_midi_messages.empty());
  e.choix_name = 1;  // beyond the placeholder list: no effect
  e.af_choix_name();
  e.af_choix_category();
  EXPECT_TRUE(e.L_midi_messages.empty());
  EXPECT_EQ(e.Lnames, Strings{"--"});

  e.choix_name = 0;  // the placeholder category "--" has no names
  e.af_choix_category();
  EXPECT_TRUE(e.Lnames.empty());
  e.af_choix_category();
  e.af_choix_name();
  EXPECT_TRUE(e.L_midi_messages.empty());
  EXPECT_EQ(Recording_hub::Log(), Strings{"EdSyn_choix_name"});  // only the emptied name list was shown

  e.af_choix_PC();  // the default program finds an instrument again
  EXPECT_EQ(e.Lnames[e.choix_name], "sinus");
  EXPECT_EQ(e.L_midi_messages.size(), 112u);

  e.choix_category = -1;
  e.af_choix_category();
  e.choix_category = 4;
  e.af_choix_name();
  EXPECT_EQ(e.L_midi_messages.size(), 112u);
}

// Nothing drains the list while the synthesizer is off or absent: repeated choices and control moves
// must leave only what the synthesizer needs to end in the latest state.
TEST(EdSyn, UndrainedListKeepsOnlyTheLatestSelection) {
  EdSyn e(nullptr);
  for (int i = 0; i < 200; ++i) {
    e.choix_PC = (i % 2) ? 74 : 1;
    e.af_choix_PC();
    e.choix_reverb = i % 128;
    for (int ch = 0; ch < 16; ++ch) e.Control_Change(ch, 91, e.choix_reverb);
  }
  e.choix_volume = 90;
  for (int ch = 0; ch < 16; ++ch) e.Control_Change(ch, 7, e.choix_volume);
  e.choix_PC = 34;
  e.af_choix_PC();  // chosen before the synthesizer starts: it must still be there when it does
  for (int ch = 0; ch < 16; ++ch) e.Control_Change(ch, 93, 5);

  Midi_list_t want = Expected_selection(0, 0, 34, {{7, 90}, {91, 199 % 128}, {93, 5}, {92, 0}});
  EXPECT_EQ(Take(e), want);
}

TEST(EdSyn, DrainedChoicesEachReachTheSynthesizer) {
  EdSyn e(nullptr);
  e.af_choix_PC();
  EXPECT_EQ(Take(e).size(), 112u);
  e.af_choix_name();  // the same instrument again
  EXPECT_EQ(Take(e), Expected_selection(0, 0, 121, edsyn_controllers));
  e.Control_Change(3, 91, 300);  // low 8 bits of each int
  e.Program_Change(15, 127);
  EXPECT_EQ(Take(e), (Midi_list_t{{0xB3, 91, 300 & 0xFF}, {0xCF, 127}}));
}

TEST(EdSyn, ViewRangeTable) {
  const std::vector<std::tuple<int, bool, int, int>> cases = {
      {1, true, 2, 8},  {7, true, 2, 8},  {8, false, 0, 0}, {9, true, 2, 9},    {10, false, 0, 0},
      {33, false, 0, 0}, {34, true, 3, 5}, {35, true, 3, 5}, {36, false, 0, 0},  {73, false, 0, 0},
      {74, true, 4, 8}, {81, true, 4, 8}, {82, false, 0, 0}, {120, false, 0, 0}, {121, true, 2, 9},
      {124, true, 2, 9}, {125, false, 0, 0}};
  for (auto [program, has, o_min, o_max] : cases) {
    int lo = 0, hi = 0;
    EXPECT_EQ(Views_octave_range_of_program(program, lo, hi), has) << program;
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(o_min, o_max)) << program;
  }
}

TEST(EdSyn, TracesOnlyWhenAskedAndNoExitLineAfterAGuard) {
  EdSyn e(nullptr);
  testing::internal::CaptureStdout();
  e.af_choix_PC();
  e.Control_Change(0, 91, 10);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  e.verbose = 1;
  e.choix_name = 9;
  testing::internal::CaptureStdout();
  e.af_choix_name();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " EdSyn::af_choix_name()\nchoix_category=1 choix_name=9\n");

  e.choix_name = 0;
  testing::internal::CaptureStdout();
  e.af_choix_name();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " EdSyn::af_choix_name()\nchoix_category=1 choix_name=0\n"
            "EdSyn::Selection_instrument_bcn_to_MSB_LSB_PC()\n bank=-- category=Synthetic name=sinus\n"
            "BankSelect_and_Program_Change()\n  MSB=0 LSB=0 PC=121\nfin de  EdSyn::af_choix_name()\n");
}

// The block loop try-locks the list while the message thread chooses: every batch it takes holds one
// whole selection, never the end of one and the start of another.
TEST(EdSyn, ConcurrentDrainSeesWholeSelections) {
  EdSyn e(nullptr);
  std::atomic<bool> done{false};
  std::thread chooser([&] {
    for (int i = 0; i < 2000; ++i) {
      e.choix_PC = (i % 2) ? 74 : 34;
      e.af_choix_PC();
    }
    done = true;
  });
  int batches = 0;
  auto drain = [&] {
    if (!e.mtx_L_midi_messages.try_lock()) return;
    Midi_list_t batch;
    batch.swap(e.L_midi_messages);
    e.mtx_L_midi_messages.unlock();
    if (batch.empty()) return;
    ++batches;
    ASSERT_EQ(batch.size(), 112u);
    const int pc = batch[2][1] + 1;
    EXPECT_EQ(batch, Expected_selection(0, 0, pc, edsyn_controllers));
  };
  while (!done) drain();
  chooser.join();
  drain();
  EXPECT_GT(batches, 0);
}
