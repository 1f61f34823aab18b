// The developer pages 29 (status: meters, the byte-code self-test, three manager options) and 35 (the
// print record) through the panel harness.
#include <iostream>
#include <sstream>

#include "panel_harness.h"
#include "processor/manager.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

namespace {

using Pages = Panel_test;

// The developer tabs open with the access code, then the page's own tab shows.
void Show_developer_page(Panel_test& t, const char* title) {
  t.p->tuning->access_code = "xyz";
  t.p->manager->password = "xyz";
  // The walk goes from the outer tabs inward, and each switch is delivered before the next
  // holder's tabs are touched.
  for (const auto& [holder, tab] : {std::pair{0, "8 For developpers"}, std::pair{15, "1 Temperaments"}, std::pair{16, title}}) {
    juce::TabbedComponent& tabs = *t.hub().page[std::size_t(holder)]->tabs;
    // Titles must match exactly, spelling included: indexOf gives -1 for an unknown one, which
    // leaves no tab selected instead of failing here.
    tabs.setCurrentTabIndex(tabs.getTabNames().indexOf(tab));
    t.Deliver();
  }
}

// What the standard output receives while it lives.
struct Captured_output {
  std::ostringstream text;
  // rdbuf(new) returns the buffer it replaces. `text` has to be declared first, since this
  // initialiser already uses its buffer.
  std::streambuf* previous = std::cout.rdbuf(text.rdbuf());
  // Put back before `text` is destroyed; otherwise std::cout would keep writing to a dead buffer.
  ~Captured_output() { std::cout.rdbuf(previous); }
};

// The default status 0x90 is a note-on on the first channel, so {60, 64, 67} gives three messages
// of velocity 100.
Midi_list Chord(std::initializer_list<int> keys, unsigned char status = 0x90) {
  Midi_list out;
  for (int k : keys) out.push_back({status, static_cast<unsigned char>(k), 100});
  return out;
}

TEST_F(Pages, StatusPageLaysOutItsControlsAsTheTableSays) {
  const struct {
    const char* id;
    juce::Rectangle<int> bounds;
    const char* text;  // the caption's or the button's
  } rows[] = {
      {"Tuning_latency_label", {12, 10, 96, 20}, "latency max:"},
      {"Tuning_latency", {108, 10, 120, 20}, nullptr},
      {"Tuning_latency_mean_pad", {488, 10, 12, 20}, ""},
      {"Lirvane_dis_Ln_min", {100, 40, 120, 20}, nullptr},
      {"Lirvane_N_lead_label", {12, 70, 56, 20}, "N_lead:"},
      {"Lirvane_dis_tot", {76, 100, 120, 20}, nullptr},
      {"test_convert", {12, 130, 128, 20}, "test_convert"},
      {"Manager_warning_1_label", {194, 130, 92, 20}, ":warning_1"},
      {"Manager_c_stab_shift", {330, 130, 50, 20}, nullptr},
      {"Manager_c_stab_shift_label", {380, 130, 156, 20}, ":Coef adjust pitch"},
      {"Manager_opt_ajust_pitch", {560, 130, 30, 20}, nullptr},
      {"Manager_opt_ajust_pitch_label", {590, 130, 196, 20}, ":automatic adjust pitch"},
      {"Manager_details_label", {12, 10, 264, 20}, "degree of details for Print Event"},
      {"Manager_details", {276, 10, 120, 20}, nullptr},
      {"Print_Event_button", {432, 10, 120, 20}, "Print Event"},
  };
  // Laid out by a direct call, so the bounds can be compared without showing either page's tab
  // first.
  for (int page : {29, 35}) hub().page[std::size_t(page)]->resized();
  for (const auto& row : rows) {
    juce::Component* c = Find_component(row.id);
    ASSERT_NE(c, nullptr) << row.id;
    EXPECT_EQ(c->getBounds(), row.bounds) << row.id;
    // A null text means the row checks bounds only, while "" still demands an empty caption.
    if (!row.text) continue;
    if (auto* label = dynamic_cast<juce::Label*>(c)) EXPECT_EQ(label->getText(), row.text) << row.id;
    if (auto* button = dynamic_cast<juce::Button*>(c)) EXPECT_EQ(button->getButtonText(), row.text) << row.id;
  }
  EXPECT_EQ(Find<juce::Slider>("Manager_details")->getTooltip(), "0: list of notes   1: chord in Markov format");
  EXPECT_EQ(Find<juce::Button>("Print_Event_button")->getTooltip(),
            "Print the note configurations in a terminal. Choose the degree of details. ");
  EXPECT_EQ(Find<juce::TextEditor>("Manager_c_stab_shift")->getName(), "p_com->Manager_c_stab_shift");
}

TEST_F(Pages, SelfTestPrintsThePositionBeforeAndAfterTheByteCode) {
  Captured_output out;
  Click("test_convert");
  const std::string text = out.text.str();
  // The size comes first, then one value per line. The same list is expected under both names, so
  // the conversion must give back negative and large values unchanged.
  const std::string list = "vector<T>, size=7\n-4\n3\n-2\n1\n1000\n-2000\n12345678\n";
  EXPECT_NE(text.find("Ln=" + list), std::string::npos) << text;
  EXPECT_NE(text.find("Ln2=" + list), std::string::npos) << text;
}

TEST_F(Pages, ManagerOptionsAreStoredAndNothingIsPushed) {
  Manager& m = *p->manager;
  Deliver();
  m.changed = 0;
  EXPECT_TRUE(Find<juce::Button>("Manager_warning_1")->getToggleState());
  Click("Manager_warning_1");
  EXPECT_EQ(m.warning_1, 0);
  Click("Manager_opt_ajust_pitch");
  EXPECT_EQ(m.opt_ajust_pitch, 0);
  Click("Manager_opt_ajust_pitch");
  EXPECT_EQ(m.opt_ajust_pitch, 1);
  const struct {
    const char* typed;
    double stored;
  } texts[] = {{"0.35", 0.35}, {"1.5", 1.5}, {"abc", 0.0}, {"  0.7x", 0.7}};
  // The leading number counts: blanks before it and letters after it are ignored, text without a
  // number stores 0, and 1.5 shows that values above 1 are kept.
  for (const auto& t : texts) {
    Type("Manager_c_stab_shift", t.typed);
    EXPECT_DOUBLE_EQ(m.c_stab_shift, t.stored) << t.typed;
  }
  Move("Manager_details", 1);
  EXPECT_EQ(m.details, 1);
  Move("Manager_details", 0);
  EXPECT_EQ(m.details, 0);
  // Still the 0 set at the start, after every click, typed text and slider move above.
  EXPECT_EQ(m.changed, 0);
  // The saved options show when the editor opens again.
  m.warning_1 = 0, m.details = 1, m.c_stab_shift = 0.25;
  Reopen();
  Deliver();
  EXPECT_FALSE(Find<juce::Button>("Manager_warning_1")->getToggleState());
  EXPECT_EQ(Find<juce::Slider>("Manager_details")->getValue(), 1);
  // 0.25 is exact in binary and in the six decimals shown, so the trip through the text loses
  // nothing.
  EXPECT_DOUBLE_EQ(m.c_stab_shift, 0.25) << "the field shows the model's value and stores it back unchanged";
  // The narrow field reads from its first glyph, not scrolled to its end.
  auto* stab = Find<juce::TextEditor>("Manager_c_stab_shift");
  EXPECT_EQ(stab->getText(), "0.250000");
  // A point near the left edge must hit character 0; a scrolled field would give a later index.
  EXPECT_EQ(stab->getTextIndexAt(6, 10), 0);
}

TEST_F(Pages, MetersFollowTheLatticeCopy) {
  Midi_list keys;
  // Fifteen keys, 48 to 62, put the lead meter at 15 / 30 = 0.5, well short of its full scale.
  for (int k = 48; k < 48 + 15; ++k) keys.push_back({0x90, static_cast<unsigned char>(k), 100});
  Block(keys);
  Tick();
  ASSERT_EQ(p->lattice->L_notes.size(), 15u);
  ASSERT_EQ(p->lattice->N_lead, 15);
  EXPECT_DOUBLE_EQ(hub().Lirvane_N_lead_value, 0.5);
  // Distances are also divided by 30 but stop at 1, so 45 would read 1.0 and not 1.5.
  EXPECT_DOUBLE_EQ(hub().Lirvane_dis_tot_value, std::min(1.0, p->lattice->dis_tot / 30));
  EXPECT_DOUBLE_EQ(hub().Lirvane_dis_Ln_min_value, std::min(1.0, p->lattice->dis_Ln_min / 30));
  // Rules out a match of two zeros in the comparison above.
  EXPECT_GT(hub().Lirvane_dis_tot_value, 0.0);
  Show_developer_page(*this, "3 Monitor");
  Picture("page_29_status");
}

TEST_F(Pages, PrintEventWritesTheSoundingChord) {
  Block(Chord({60, 64, 67}));
  Tick();
  ASSERT_EQ(p->lattice->L_notes.size(), 3u);
  Move("Manager_details", 1);
  // Capturing starts after the slider move, so the text holds what is printed from the click on.
  Captured_output out;
  Click("Print_Event_button");
  const std::string text = out.text.str();
  EXPECT_NE(text.find("Here is the chord in Markov's format.\n"), std::string::npos) << text;
  const std::size_t first = text.find("< N ");
  // Needed before the cut below, as substr throws when its start is npos.
  ASSERT_NE(first, std::string::npos) << text;
  const std::string line = text.substr(first, text.find('\n', first) - first);
  // Two commas separate three entries, one for each key held.
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 2) << line;
  EXPECT_NE(text.find("< Nn ("), std::string::npos);
  Show_developer_page(*this, "8 Print_Record");
  Picture("page_35_print_record");
}

}  // namespace
