// The root page's header, the tab guards, the access-code and staff page (7), the internal synthesizer's
// page (14), the pitch-adjust page (33) and the fixed layouts, through the harness in each edition.
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "display/netplot.h"
#include "display/tunplot.h"
#include "panel_harness.h"
#include "processor/manager.h"
#include "synth/edsyn.h"
#include "tuning/tuning.h"

namespace {

using Root = Panel_test;

// Guards puts this value into the model's access_code before its tests. The variants in Typed are
// built around it, and its upper-case form is written out there, so changing one means changing
// the other.
const char* const code = "abc";  // the access code these tests build with

// The edition is told by the processor's name alone. A processor with another name counts as an
// edition where "3 Audio" opens without the code and "2 Midi" does not.
bool Is_DovoZO(const Processor& p) { return p.getName() == "Lirvane_DovoZO"; }

juce::Colour Button_colour(const juce::Component* c) { return c->findColour(juce::TextButton::buttonColourId); }

// ---- Header

TEST_F(Root, AnotherChannelTakesItsColourOnTheButtonAndTheAudioSideTheSameChannelNothing) {
  // Settles what opening left pending, so the 1 read after the choice comes from that choice
  // alone.
  Tick();
  ASSERT_EQ(p->manager->changed, 0);
  // Item ids are the channel index plus one: id 10 stores ch_in 9, which also indexes L_colors_ch.
  // Id 0 is JUCE's "nothing selected" and would otherwise give channel -1.
  Choose("Tuning_ch_in", 10);
  EXPECT_EQ(p->tuning->ch_in, 9);
  EXPECT_EQ(p->tuning->col, L_colors_ch[9]);
  EXPECT_EQ(Button_colour(hub().Tuning_col).getARGB(), juce::uint32(L_colors_ch[9]));
  EXPECT_EQ(p->manager->changed, 1);
  Tick();
  EXPECT_EQ(p->tuning1->ch_in, 9);
  EXPECT_EQ(p->tuning1->col, L_colors_ch[9]) << "the tick carries the colour to the audio side";

  p->tuning->col = 0x12345678;  // a colour picked since: the same channel must not overwrite it
  Choose("Tuning_ch_in", 10);
  EXPECT_EQ(p->manager->changed, 0);
  EXPECT_EQ(p->tuning->col, 0x12345678);
  hub().Tuning_ch_in->setSelectedId(0, juce::sendNotificationAsync);  // no item: nothing either
  // The notification was sent asynchronously, so the combo's handler runs only once messages are
  // delivered. Without this the two checks would pass before the handler had a chance to act.
  Deliver();
  EXPECT_EQ(p->tuning->ch_in, 9);
  EXPECT_EQ(p->manager->changed, 0);
}

TEST_F(Root, TheOctaveSliderSetsBothViewsAndShowsItsTwoValues) {
  // Both marks are cleared first, because opening may have left them set. The 1s below then show
  // that this one move asks both views to redraw.
  p->tunplot->changed = 0;
  p->netplot->changed = 0;
  Move_range("Tunplot_o_min", 3, 6);
  EXPECT_EQ(p->tunplot->o_min, 3);
  EXPECT_EQ(p->tunplot->o_max, 6);
  EXPECT_EQ(p->netplot->o_min, 3);
  EXPECT_EQ(p->netplot->o_max, 6);
  EXPECT_EQ(p->tunplot->changed, 1);
  EXPECT_EQ(p->netplot->changed, 1);
  // A two-value slider keeps its two thumbs apart from getValue(), so the text "3 | 6" has to be
  // made from the thumbs and not from the value passed in.
  juce::Slider* s = hub().Tunplot_o_min;
  EXPECT_EQ(s->getTextFromValue(s->getValue()), "3 | 6");
  // Reopened, the slider shows the model's range (which the instrument may have set on opening).
  Reopen();
  Deliver();
  EXPECT_EQ(hub().Tunplot_o_min->getMinValue(), p->tunplot->o_min);
  EXPECT_EQ(hub().Tunplot_o_min->getMaxValue(), p->tunplot->o_max);
}

// Each note-on of the output, by (channel, key), matched against the note-offs that follow.
std::multiset<std::pair<int, int>> Note_ons(const Midi_list& out) {
  // A multiset, since the same key may sound twice on one channel and then needs two note-offs. A
  // note-on of velocity 0 is left out because MIDI reads it as a note-off. Status 0x93 with key 60
  // is kept as (3, 60).
  std::multiset<std::pair<int, int>> on;
  for (const Midi_message& m : out)
    if (m.size() == 3 && (m[0] & 0xF0) == 0x90 && m[2] > 0) on.insert({m[0] & 0x0F, m[1]});
  return on;
}

// Controller 120 is MIDI's All Sound Off. The channels keep the order of the output, so comparing
// the result with 0 to 15 also catches a channel that is repeated, skipped or out of turn.
std::vector<int> All_sound_off_channels(const Midi_list& out) {
  std::vector<int> channels;
  for (const Midi_message& m : out)
    if (m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] == 120) channels.push_back(m[0] & 0x0F);
  return channels;
}

TEST_F(Root, ResetAllNotesEndsEveryNoteOnItsChannelThenSilencesTheSixteen) {
  std::vector<int> sixteen(16);
  for (int c = 0; c < 16; ++c) sixteen[std::size_t(c)] = c;
  // Whatever the start has to send leaves with this block, so the block after the click holds only
  // what the reset produced.
  Block();
  Tick();
  // With no note: the sixteen controllers alone.
  Click("Reset_all_notes_button");
  Midi_list out = Block();
  EXPECT_EQ(All_sound_off_channels(out), sixteen);
  EXPECT_TRUE(Note_ons(out).empty());

  const Midi_list played = Block({{0x90, 60, 100}, {0x90, 64, 100}, {0x90, 67, 100}});
  // The chord goes in on channel 0, but its notes may come out on other channels. The note-offs
  // are therefore matched against the output of this block and not against the input.
  auto sounding = Note_ons(played);
  Tick();  // the GUI side's copy of the lattice holds the chord
  ASSERT_EQ(p->lattice->L_notes.size(), 3u);
  Click("Reset_all_notes_button");
  out = Block();
  // The starting values suit the two searches: first_sound_off begins past the end so that min can
  // lower it. With note-offs at 0, 1 and 2 and the controllers from 3 on, the comparison below is
  // 2 < 3.
  std::size_t last_note_off = 0, first_sound_off = out.size();
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Midi_message& m = out[i];
    if (m.size() != 3) continue;
    // MIDI has two forms of note-off, status 0x80 and a note-on of velocity 0, and an instrument
    // may use either.
    const bool off = (m[0] & 0xF0) == 0x80 || ((m[0] & 0xF0) == 0x90 && m[2] == 0);
    if (off) {
      last_note_off = i;
      auto it = sounding.find({m[0] & 0x0F, m[1]});
      EXPECT_NE(it, sounding.end()) << "a note-off for a note that did not sound";
      // Erasing through the iterator removes a single entry. Erasing by value would drop both
      // copies of a doubled note and hide a missing second note-off.
      if (it != sounding.end()) sounding.erase(it);
    }
    if ((m[0] & 0xF0) == 0xB0 && m[1] == 120) first_sound_off = std::min(first_sound_off, i);
  }
  EXPECT_TRUE(sounding.empty()) << "every note ends on its own channel";
  EXPECT_EQ(All_sound_off_channels(out), sixteen);
  // An edition that sends no notes out has no note-off either. Both positions could then be 0, and
  // the strict comparison would fail for no reason.
  if (!Note_ons(played).empty()) {
    EXPECT_LT(last_note_off, first_sound_off) << "the notes end first";
  }
}

// ---- Tab guards

enum class Code { none, right, upper, blank };
const char* Name(Code c) {
  switch (c) {
    case Code::none: return "none";
    case Code::right: return "right";
    case Code::upper: return "ABC";
    case Code::blank: return "right + blank";
  }
  return "";
}
// The last two variants must be refused like an empty field: "ABC" shows that case counts, and the
// trailing blank shows that the typed text is not trimmed before it is compared.
juce::String Typed(Code c) {
  switch (c) {
    case Code::none: return "";
    case Code::right: return code;
    case Code::upper: return "ABC";
    case Code::blank: return juce::String(code) + " ";
  }
  return {};
}

// The alerts are compared whole, so these texts must match the program's letter for letter,
// spelling included. They are strings at namespace scope because the cases below keep references
// to them.
const std::string dev_alert =
    "You are not allowed to enter in the tab 'For developpers' because it contains unstable features. If you need, "
    "enter the correct password.";
const std::string midi_alert = "'Midi' is reserved for the plugin DovoZo";
const std::string audio_alert = "'Audio' is reserved for the plugins Rezizire or Synth";
const std::string edit_alert =
    "You are now with the adaptative temperament which is not fixed. To edit a temperament, you must choose first a "
    "fixed temperament in the list.";

struct Guards : Root {
  // The base set-up comes first, as the next line needs its processor. The code is then written
  // straight into the model, so these tests do not depend on the one the build carries.
  void SetUp() override {
    Root::SetUp();
    p->tuning->access_code = code;
  }
  juce::String Current(int page) { return hub().page[std::size_t(page)]->Current_tab(); }
  // The one alert shown since the last call, or "" when none.
  std::string Alert() {
    // A reference to the recorder's own list, so the clear below empties the recorder. Each call
    // thus covers only the alerts since the one before, and some tests call it just to discard
    // them.
    auto& shown = Alert_recorder::shown();
    EXPECT_LE(shown.size(), 1u) << "one alert at most";
    std::string message;
    if (!shown.empty()) {
      EXPECT_EQ(shown.front().title, "");
      message = shown.front().message;
    }
    shown.clear();
    return message;
  }
  // Takes the normal way in, with the right code, and leaves that code in the field. A failed
  // ASSERT here ends this helper only, not the test that called it.
  void Enter_developers() {
    Type("Manager_password", code);
    Show_tab(0, "8 For developpers");
    ASSERT_EQ(Current(0), "8 For developpers");
    ASSERT_EQ(Alert(), "");
  }
};

TEST_F(Guards, TheRootTabsOpenByEditionAndCode) {
  const bool dovozo = Is_DovoZO(*p);
  for (Code c : {Code::none, Code::right, Code::upper, Code::blank}) {
    SCOPED_TRACE(Name(c));
    Type("Manager_password", Typed(c));
    // The model stores the text as typed, wrong or not; the comparison with the code is left to
    // the moment a tab is chosen.
    EXPECT_EQ(p->manager->password, Typed(c).toStdString());
    const bool right = c == Code::right;
    struct Case {
      const char* tab;
      bool opens;
      const std::string& refusal;
    };
    // The right code opens all three tabs. Without it the edition decides between Midi and Audio,
    // and the developers' tab stays shut. In DovoZo with no code, for instance, "2 Midi" opens
    // while "3 Audio" falls back to the first tab with its alert.
    for (const Case& k : {Case{"2 Midi", right || dovozo, midi_alert}, Case{"3 Audio", right || !dovozo, audio_alert},
                          Case{"8 For developpers", right, dev_alert}}) {
      SCOPED_TRACE(k.tab);
      Show_tab(0, k.tab);
      EXPECT_EQ(Current(0), k.opens ? k.tab : "1 Temperaments");
      EXPECT_EQ(Alert(), k.opens ? "" : k.refusal);
      // Returns to the first tab so that each case starts from the same place; this move itself
      // must raise no alert.
      Show_tab(0, "1 Temperaments");
      EXPECT_EQ(Alert(), "");
    }
  }
}

TEST_F(Guards, TheDevelopersMidiAndAudioFollowTheCodeAtTheirChoiceAndARefusalLeavesTheArea) {
  const bool dovozo = Is_DovoZO(*p);
  for (Code c : {Code::none, Code::right, Code::upper, Code::blank}) {
    SCOPED_TRACE(Name(c));
    for (const char* tab : {"2 Midi", "3 Audio"}) {
      SCOPED_TRACE(tab);
      Enter_developers();
      Type("Manager_password", Typed(c));  // entered, then cleared or changed: the open area stays open
      EXPECT_EQ(Current(0), "8 For developpers");
      Show_tab(15, tab);
      const bool midi = std::string(tab) == "2 Midi";
      // The code counts as it stands when the inner tab is chosen, not as it was when the area was
      // entered. After entering with the right code and then clearing it, "3 Audio" is refused in
      // DovoZo.
      const bool opens = c == Code::right || (midi ? dovozo : !dovozo);
      EXPECT_EQ(Alert(), opens ? "" : midi ? midi_alert : audio_alert);
      // A refusal inside the developers' bar moves the root bar, so the whole area is left
      // although page 15 itself still stands on the refused tab.
      EXPECT_EQ(Current(0), opens ? "8 For developpers" : "1 Temperaments");
      EXPECT_EQ(Current(15), tab) << "the developer bar keeps its tab";
      // Both bars go back to their first tabs before the next round, and the last call drops any
      // alert these moves raised.
      Show_tab(15, "1 Temperaments");
      Show_tab(0, "1 Temperaments");
      Alert();
    }
  }
}

TEST_F(Guards, EditOpensOnlyOnAFixedTemperamentAndARefusalResetsTheUsersBar) {
  for (int temperament : {0, 1}) {
    SCOPED_TRACE(temperament);
    // Temperament 0 is the adaptive one, which has no fixed notes to edit; 1 stands here for the
    // fixed ones.
    p->tuning->temperament = temperament;
    Show_tab(1, "5 Edit");
    EXPECT_EQ(Alert(), temperament == 0 ? edit_alert : "");
    EXPECT_EQ(Current(1), temperament == 0 ? "1 Settings" : "5 Edit");
    // Moves the users' bar off "1 Settings", so that a reset caused by page 16 can be seen. With
    // temperament 1 it must still be on "2 Chords" afterwards.
    Show_tab(1, "2 Chords");

    Enter_developers();
    Show_tab(16, "5 Edit");
    EXPECT_EQ(Alert(), temperament == 0 ? edit_alert : "");
    EXPECT_EQ(Current(16), "5 Edit") << "page 16 stays on its tab";
    EXPECT_EQ(Current(1), temperament == 0 ? "1 Settings" : "2 Chords");
    EXPECT_EQ(p->tuning->temperament, temperament);
    // Page 16 was left on "5 Edit" even when refused. Choosing a tab that is already current is no
    // change to JUCE, so without this step the second round would not reach the guard.
    Show_tab(16, "1 Settings");
    Show_tab(0, "1 Temperaments");
    Alert();
  }
}

TEST_F(Guards, ABuildWithoutCodeOpensNothing) {
  // With the code cleared, an emptied field equals it, so a bare comparison would open the area.
  // The guard has to refuse a missing code before comparing.
  p->tuning->access_code.clear();
  Type("Manager_password", "");
  Show_tab(0, "8 For developpers");
  EXPECT_EQ(Current(0), "1 Temperaments");
  EXPECT_EQ(Alert(), dev_alert);
}

// ---- Page 7: the access code and the staff

TEST_F(Root, TheCodeFieldStoresEachKeystrokeAndIsNeverFilledFromTheModel) {
  juce::TextEditor* field = hub().Manager_password;
  EXPECT_NE(field->getPasswordCharacter(), 0) << "masked";
  EXPECT_EQ(field->getName(), "p_com->Manager_password");
  // Keys adds to the text in the field while Type replaces it, so "ab" followed by "c" must store
  // "abc".
  Keys("Manager_password", "ab");
  EXPECT_EQ(p->manager->password, "ab");
  Keys("Manager_password", "c");
  EXPECT_EQ(p->manager->password, "abc");
  Type("Manager_password", "");
  EXPECT_EQ(p->manager->password, "");
  p->manager->password = "abc";
  Reopen();
  Deliver();
  // The field is asked for again because Reopen builds new controls and the earlier pointer
  // belongs to the closed editor. The empty field must not be written back either, or opening the
  // editor would erase the stored code.
  EXPECT_TRUE(hub().Manager_password->getText().isEmpty());
  EXPECT_EQ(p->manager->password, "abc") << "the stored code holds";
}

TEST_F(Root, TheStaffToggleSetsTheOptionAndRedraws) {
  p->tunplot->changed = 0;
  Click("Tunplot_opt_staff");
  EXPECT_EQ(p->tunplot->opt_staff, 1);
  EXPECT_EQ(p->tunplot->changed, 1);
  Click("Tunplot_opt_staff");
  EXPECT_EQ(p->tunplot->opt_staff, 0);
  // Set in the model without a click, so the toggle can only have learned it by reading the model
  // on opening.
  p->tunplot->opt_staff = 1;
  Reopen();
  EXPECT_TRUE(hub().Tunplot_opt_staff->getToggleState());
}

// ---- Page 14: the internal synthesizer's instrument, reverb and chorus

std::vector<Midi_message> Queued(EdSyn& e) {
  // The list is shared under this mutex. A copy is returned so that callers can go through it
  // after the lock is released.
  std::lock_guard<std::mutex> lock(e.mtx_L_midi_messages);
  return e.L_midi_messages;
}

TEST_F(Root, ReverbQueuesItsControllerOnTheSixteenChannelsOnceForANewValue) {
  EdSyn& e = *p->edsyn;
  // Controllers 91 and 93 are MIDI's reverb and chorus depths; the same steps check both, whatever
  // the test's name says.
  for (const auto& [id, controller] : {std::pair<const char*, int>{"EdSyn_choix_reverb", 91}, {"EdSyn_choix_chorus", 93}}) {
    SCOPED_TRACE(id);
    Block();  // the selector's list drained
    Move(id, 64);
    std::vector<Midi_message> expected;
    // The channel is the low half of the status byte, so channel index 9 gives 0xB9. The
    // comparison below also fixes the order of the sixteen.
    for (int ch = 0; ch < 16; ++ch) expected.push_back({juce::uint8(0xB0 + ch), juce::uint8(controller), 64});
    std::vector<Midi_message> sent;
    for (const Midi_message& m : Queued(e))
      if (m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] == controller) sent.push_back(m);
    EXPECT_EQ(sent, expected);
    Block();
    // The size is measured instead of taken as zero, so the check holds even if something remains
    // queued after the block.
    const std::size_t before = Queued(e).size();
    Move(id, 64);
    EXPECT_EQ(Queued(e).size(), before) << "the same value queues nothing";
  }
  EXPECT_EQ(e.choix_reverb, 64);
  EXPECT_EQ(e.choix_chorus, 64);
}

TEST_F(Root, AnotherCategoryRefillsTheNames) {
  juce::ComboBox* category = hub().EdSyn_choix_category;
  ASSERT_GE(category->getNumItems(), 2);
  // Picks a category other than the current one, as ids are the index plus one: from index 0 it
  // takes id 2, from any other it takes id 1. The same category again might refill nothing.
  const int other = p->edsyn->choix_category == 0 ? 2 : 1;
  Choose("EdSyn_choix_category", other);
  EXPECT_EQ(p->edsyn->choix_category, other - 1);
  juce::ComboBox* name = hub().EdSyn_choix_name;
  // Fatal on a mismatch, because the loop below uses the item numbers to index Lnames.
  ASSERT_EQ(name->getNumItems(), int(p->edsyn->Lnames.size()));
  for (int i = 0; i < name->getNumItems(); ++i) EXPECT_EQ(name->getItemText(i), juce::String(p->edsyn->Lnames[std::size_t(i)]));
  EXPECT_EQ(name->getSelectedId(), p->edsyn->choix_name + 1);
}

TEST_F(Root, TheSynthesizerControlsAreEnabledOnlyForTheWavetableSynthesizer) {
  for (int syn : {0, 1, 2, 3}) {
    SCOPED_TRACE(syn);
    // Written to the model before reopening, so what is checked is the state the controls take
    // when the page is built.
    p->tuning->opt_syn = syn;
    Reopen();
    for (juce::Component* c : std::initializer_list<juce::Component*>{hub().EdSyn_choix_category, hub().EdSyn_choix_name,
                                                                      hub().EdSyn_choix_reverb, hub().EdSyn_choix_chorus})
      EXPECT_EQ(c->isEnabled(), syn == 1) << c->getComponentID();
  }
}

// ---- Page 33: pitch and key adjustment

TEST_F(Root, AdjustFieldsStoreTheNumberAtTheStartOfTheirTextAndShowItAgain) {
  hub().Tuning_d_pitch->setText("", true);  // emptied, as a user would before typing
  Deliver();
  EXPECT_EQ(p->tuning->d_pitch, 0);
  std::vector<double> stored;
  juce::TextEditor* field = hub().Tuning_d_pitch;
  // Wraps the page's own handler and calls it first, so each entry is the value the model holds
  // after that keystroke. The wrapper goes away with the field at Reopen, while the vector it
  // refers to still exists.
  field->onTextChange = [field, inner = field->onTextChange, &stored, this] {
    inner();
    stored.push_back(p->tuning->d_pitch);
  };
  Keys("Tuning_d_pitch", "0.25");
  // One entry for each of the texts "0", "0.", "0.2" and "0.25". The unfinished "0." reads as 0
  // and is not rejected.
  EXPECT_EQ(stored, (std::vector<double>{0, 0, 0.2, 0.25}));
  // Text that starts with no number stores 0. After reopening, the field shows that 0 and not the
  // letters, since only the number is kept.
  Type("Tuning_adjust_key_dt", "abc");
  EXPECT_EQ(p->tuning->adjust_key_dt, 0);
  Type("Tuning_adjust_pitch_dt", "35");
  Type("Tuning_d_key", "0.5");
  Click("Tuning_opt_adjust_key");
  EXPECT_EQ(p->tuning->opt_adjust_key, 1);
  // The buttons move nothing on the GUI side.
  const double d_pitch = p->tuning->d_pitch;
  Click("Adjust_pitch_button");
  Click("Adjust_key_button");
  EXPECT_EQ(p->tuning->d_pitch, d_pitch);

  Reopen();
  Deliver();
  // Compared as a number because the count of decimals shown is not what matters here.
  EXPECT_EQ(hub().Tuning_d_pitch->getText().getDoubleValue(), 0.25);
  EXPECT_EQ(hub().Tuning_adjust_pitch_dt->getText(), "35");
  EXPECT_EQ(hub().Tuning_d_key->getText().getDoubleValue(), 0.5);
  EXPECT_EQ(hub().Tuning_adjust_key_dt->getText(), "0");
  EXPECT_TRUE(hub().Tuning_opt_adjust_key->getToggleState());
  EXPECT_FALSE(hub().Tuning_opt_adjust_pitch->getToggleState());
  EXPECT_EQ(p->tuning->d_pitch, 0.25) << "the refresh stores what it shows";
}

// ---- Layouts

// A few controls of each fixed page at their bounds (x, y, width, height).
const std::vector<std::pair<const char*, juce::Rectangle<int>>> placed = {
    {"Help_link", {12, 10, 64, 20}},
    {"Tuning_ch_in", {148, 10, 120, 20}},
    {"Tuning_col", {304, 10, 30, 20}},
    {"Reset_all_notes_button", {370, 10, 152, 20}},
    {"Tunplot_o_min", {610, 10, 120, 20}},
    {"Show_Tunplot_button", {12, 40, 88, 20}},
    {"Show_Netplot_button", {524, 40, 88, 20}},
    {"Tuning_temperament", {108, 10, 120, 20}},
    {"Temperament_shift_/7", {372, 40, 48, 20}},
    {"Tuning_hold_label", {674, 40, 92, 20}},
    {"Manager_chord_name", {360, 10, 80, 20}},
    {"Import_chords_button", {540, 40, 80, 20}},
    {"Manager_vel_chord", {116, 70, 120, 20}},
    {"Tuning_opt_avoid_same", {630, 10, 120, 20}},
    {"Tuning_shift_key_min", {148, 40, 120, 20}},
    {"Manager_password", {84, 10, 80, 20}},
    {"Tunplot_opt_staff_label", {230, 10, 140, 20}},
    {"Tuning_name_temper", {282, 10, 80, 20}},
    {"Tuning_E_n11", {584, 70, 120, 20}},
    {"Tuning_E_n13_pad", {892, 70, 12, 20}},
    {"Replace_key_button", {218, 100, 72, 20}},
    {"EdSyn_choix_name", {280, 10, 120, 20}},
    {"EdSyn_choix_chorus_pad", {824, 10, 12, 20}},
    {"Tuning_d_pitch", {164, 10, 50, 20}},
    {"Tuning_adjust_key_dt_label", {316, 100, 124, 20}},
};

// Every child of the fixed pages, by id, with its bounds.
std::map<std::pair<int, juce::String>, juce::Rectangle<int>> Layout(Com& c) {
  // Keyed by page and id, so two children of a page sharing an id, or having none, would fall into
  // one entry. The minimum size checked in the test below relies on this. The tab bars are left
  // out because their bounds follow the page's size.
  std::map<std::pair<int, juce::String>, juce::Rectangle<int>> layout;
  for (int n : {0, 2, 4, 5, 7, 8, 14, 33})
    for (juce::Component* child : c.page[std::size_t(n)]->getChildren())
      if (child != c.page[std::size_t(n)]->tabs.get()) layout[{n, child->getComponentID()}] = child->getBounds();
  return layout;
}

TEST_F(Root, EveryControlStaysAtItsBoundsThroughResizesAndReopenings) {
  for (const auto& [id, bounds] : placed) {
    juce::Component* c = Find_component(id);
    ASSERT_NE(c, nullptr) << id;
    EXPECT_EQ(c->getBounds(), bounds) << id;
  }
  const auto first = Layout(hub());
  EXPECT_GE(first.size(), 171u);  // every child of these pages under an id of its own
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    // The sizes are deliberately too small: the pages become 300, 400 and 500 wide, though one pad
    // stands at x 892. A layout computed from the page's size would move its controls and differ
    // from the first one.
    editor->setSize(640, 480);
    for (int n : {2, 4, 5, 7, 8, 14, 33}) hub().page[std::size_t(n)]->setSize(300 + 100 * cycle, 200);
    EXPECT_EQ(Layout(hub()), first);
    Reopen();
    EXPECT_EQ(Layout(hub()), first);
  }
}

}  // namespace
