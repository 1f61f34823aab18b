// The chord pages through the harness, in DovoZO: the chord list played, re-voiced and recorded across two
// instances, its operations, the chord-list file, and the chord change.
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "gui/set_from_data.h"
#include "panel_harness.h"
#include "processor/manager.h"
#include "support/chord_page_places.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"
#include "utils/chooser_recorder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A second instance, B, beside the harness's A.
struct Chords : Panel_test {
  std::unique_ptr<Processor> b;
  void TearDown() override {
    b.reset();
    Panel_test::TearDown();
  }
  Processor& B() {
    if (!b) {
      b = std::make_unique<Processor>();
      b->setRateAndBufferSizeDetails(rate, block);
      b->prepareToPlay(rate, block);
    }
    return *b;
  }
  static Midi_list Run(Processor& q, const Midi_list& in = {}) { return Block_of(q, in, block); }
  static Midi_message On(int key, int vel) { return {0x90, Bytes::value_type(key), Bytes::value_type(vel)}; }
  static Midi_message Off(int key) { return {0x80, Bytes::value_type(key), 0}; }

  Manager& M() { return *p->manager; }
  // A list of chords named as given, each empty, with `selected` chosen and shown.
  void List(std::vector<std::string> names, int selected) {
    M().L_chords_name = names;
    M().L_chords.assign(names.size(), {});
    M().chord = selected;
    hub().Refresh_chord_selection();
    Deliver();
  }
  std::string Shown_name() { return Find<juce::TextEditor>("Manager_chord_name")->getText().toStdString(); }
};

// What a note-on group leaves with: the key and the bend just before it on its channel.
std::multiset<std::pair<int, int>> Keys_and_bends(const Midi_list& out) {
  std::map<int, int> bend;
  std::multiset<std::pair<int, int>> notes;
  for (const Midi_message& m : out) {
    const int kind = m[0] & 0xF0, ch = m[0] & 0x0F;
    if (kind == 0xE0) bend[ch] = m[1] + 128 * m[2];
    if (kind == 0x90 && m[2] > 0) notes.insert({m[1], bend.count(ch) ? bend[ch] : -1});
  }
  return notes;
}
// Controller 2 per output channel, the last value sent.
std::map<int, int> Breath(const Midi_list& out) {
  std::map<int, int> v;
  for (const Midi_message& m : out)
    if ((m[0] & 0xF0) == 0xB0 && m[1] == 2) v[m[0] & 0x0F] = m[2];
  return v;
}
Midi_list Joined(Midi_list a, const Midi_list& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(Chords, TwoInstancesChordIsReVoicedRecordedAndPlayedAgainWithItsBendsInEachPositionMode) {
  Processor& a = *p;
  Midi_list out_a = Joined(Run(a, {On(60, 40)}), Run(a, {On(67, 100)}));
  Midi_list out_b = Run(B(), {On(64, 60)});
  const auto first = Keys_and_bends(Joined(out_a, out_b));
  EXPECT_EQ(first, (std::multiset<std::pair<int, int>>{{60, 8192}, {67, 8272}, {64, 7632}}));
  Tick();

  Move("Manager_vel_chord", 90);
  EXPECT_EQ(M().vel_chord, 67) << "40 - 100 + 127";
  EXPECT_EQ(Find<juce::Slider>("Manager_vel_chord")->getValue(), 67);
  out_a = Run(a);
  out_b = Run(*b);
  std::map<int, int> vel;
  for (const Note& n : lirvane1->L_notes) vel[n.key_in] = n.vel;
  EXPECT_EQ(vel, (std::map<int, int>{{60, 67}, {64, 87}, {67, 127}}));
  std::map<int, int> breath_a, breath_b;  // by each owner's output channel
  for (const Note& n : lirvane1->L_notes) (n.owner == a.owner_id ? breath_a : breath_b)[n.ch_out] = n.vel;
  EXPECT_EQ(Breath(out_a), breath_a);
  EXPECT_EQ(Breath(out_b), breath_b);

  Tick();
  Click("Record_chord_button");
  const std::vector<Note>& chord = M().L_chords.at(0);
  ASSERT_EQ(chord.size(), 3u);
  for (std::size_t i = 0; i < chord.size(); ++i) {
    EXPECT_EQ(chord[i].key_in, p->lattice->L_notes[i].key_in);
    EXPECT_EQ(chord[i].L_n, p->lattice->L_notes[i].L_n + p->lattice->Ln_min) << "relative position + reference";
  }

  for (int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    Midi_list off_a, off_b;  // each note ended by the instance that plays it
    for (const Note& n : lirvane1->L_notes) (n.owner == a.owner_id ? off_a : off_b).push_back(Off(n.key_in));
    Run(a, off_a);
    Run(*b, off_b);
    ASSERT_TRUE(lirvane1->L_notes.empty());
    Tick();
    p->tuning->opt_STM_mode = mode;
    Click("Play_chord_button");
    EXPECT_EQ(Keys_and_bends(Run(a)), first) << "the stored positions, not chosen afresh";
    ASSERT_EQ(lirvane1->L_notes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(lirvane1->L_notes[i].L_n + lirvane1->Ln_min, chord[i].L_n);
    Tick();
  }
}

TEST_F(Chords, ListOperationsKeepNamesAndChordsTogetherAndShowTheSelection) {
  using Names = std::vector<std::string>;
  const Names five = {"a", "b", "c", "d", "e"};
  const struct {
    const char* button;
    int selected;
    Names names;
    int selected_after;
  } cases[] = {
      {"Remove_chord_button", 0, five, 0},
      {"Remove_chord_button", 1, {"a", "c", "d", "e"}, 3},
      {"Add_chord_button", 2, {"a", "b", "c", "d", "e", "new"}, 5},
      {"Move_up_chord_button", 1, {"b", "a", "c", "d", "e"}, 0},
      {"Move_up_chord_button", 0, five, 0},
      {"Move_down_chord_button", 0, {"b", "a", "c", "d", "e"}, 1},
      {"Move_down_chord_button", 4, five, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " on " + std::to_string(c.selected));
    List(five, c.selected);
    M().L_chords[std::size_t(c.selected)].resize(1);  // the selected chord's notes move with its name
    Click(c.button);
    EXPECT_EQ(M().L_chords_name, c.names);
    EXPECT_EQ(M().L_chords.size(), c.names.size());
    EXPECT_EQ(M().chord, c.selected_after);
    EXPECT_EQ(Shown_name(), c.names[std::size_t(c.selected_after)]);
    EXPECT_EQ(Find<juce::ComboBox>("Manager_chord")->getSelectedId(), c.selected_after + 1);
    const std::string moved = five[std::size_t(c.selected)];
    for (std::size_t i = 0; i < c.names.size(); ++i)
      EXPECT_EQ(M().L_chords[i].size(), c.names[i] == moved ? 1u : 0u)
          << c.names[i];
  }
  List({"empty chord"}, 0);
  Click("Move_down_chord_button");
  EXPECT_EQ(M().L_chords_name, Names{"empty chord"}) << "a list of one entry";
  Click("Add_chord_button");
  EXPECT_EQ(M().L_chords_name, (Names{"empty chord", "new"}));
  EXPECT_EQ(Shown_name(), "new");
}

TEST_F(Chords, TypingRenamesAtEveryKeystrokeAndAnEmptiedFieldKeepsTheLastName) {
  List({"a", "b"}, 1);
  Keys("Manager_chord_name", "x");
  EXPECT_EQ(M().L_chords_name[1], "bx");
  Keys("Manager_chord_name", "y");
  EXPECT_EQ(M().L_chords_name[1], "bxy");
  EXPECT_EQ(Find<juce::ComboBox>("Manager_chord")->getText(), "bxy");
  Type("Manager_chord_name", "");
  EXPECT_EQ(M().chord_name, "");
  EXPECT_EQ(M().L_chords_name[1], "bxy");
}

TEST_F(Chords, ChoosingAChordPlaysItWhenAskedAndARefreshNeverPlays) {
  Run(*p, {On(60, 90)});
  Tick();
  List({"a", "with a note"}, 0);
  Click("Record_chord_button");  // chord 0 holds the sounding note
  Run(*p, {Off(60)});
  Tick();
  M().L_midi.clear();

  hub().Met_a_jour_Manager_chord();  // selects chord 0 again
  Deliver();
  EXPECT_TRUE(M().L_midi.empty()) << "a refresh does not play";
  Click("Manager_opt_play_selected");
  EXPECT_EQ(M().opt_play_selected, 0);
  Choose("Manager_chord", 2);
  EXPECT_EQ(Shown_name(), "with a note");
  Choose("Manager_chord", 1);
  EXPECT_TRUE(M().L_midi.empty()) << "play selected off";
  Click("Manager_opt_play_selected");
  Choose("Manager_chord", 2);
  Choose("Manager_chord", 1);
  EXPECT_FALSE(M().L_midi.empty()) << "chord 0 played";
}

// ---- The chord-list file

struct Chord_file : Chords {
  Chooser_recorder chooser;
  juce::TemporaryFile temporary{".txt"};
  std::string path = temporary.getFile().getFullPathName().toStdString();
  static std::string Read(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::string& file, const std::string& text) { std::ofstream(file) << text; }
  void Answer(const std::string& with) {
    Chooser_recorder::Answer(with);
    Deliver();
  }
};

TEST_F(Chord_file, TheInitialListExportsExactlyAndTheDialogIsASaveDialog) {
  Click("Export_chords_button");
  ASSERT_EQ(Chooser_recorder::asked().size(), 1u);
  EXPECT_EQ(Chooser_recorder::asked()[0].kind, File_dialog::save);
  Answer(path);
  EXPECT_EQ(M().chords_file, path);
  EXPECT_EQ(Read(path),
            "This file contains a list of chords.\n It is written automatically in manager.\n Do not edit it, except "
            "if you respect the conventions.\nvector<T>, size=1\nempty_chord\n\nvector<T>, size=1\n\n"
            "###########################\n  LIST OF NOTES \n\nsize=0\n###########################\n\n\n");
  EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(Chord_file, ExportThenImportRestoresBothListsAndKeepsTheSelectionWithin) {
  Run(*p, {On(60, 90), On(64, 70)});
  Tick();
  List({"c major", "b", "c", "d", "e"}, 0);
  Click("Record_chord_button");
  M().L_chords[1] = M().L_chords[0];
  M().L_chords[1][0].L_n = {-3, 2, -1};
  Click("Export_chords_button");
  Answer(path);
  const auto chords = M().L_chords;

  List({"x", "y"}, 1);
  M().L_chords[1].resize(2);
  Click("Import_chords_button");
  EXPECT_EQ(Chooser_recorder::asked().back().kind, File_dialog::open);
  Answer(path);
  EXPECT_EQ(M().L_chords_name, (std::vector<std::string>{"c_major", "b", "c", "d", "e"}));
  ASSERT_EQ(M().L_chords.size(), chords.size());
  for (std::size_t c = 0; c < chords.size(); ++c) {
    ASSERT_EQ(M().L_chords[c].size(), chords[c].size());
    for (std::size_t i = 0; i < chords[c].size(); ++i) EXPECT_EQ(M().L_chords[c][i].L_n, chords[c][i].L_n);
  }
  EXPECT_EQ(M().chord, 1) << "within the new list: kept";
  EXPECT_EQ(Shown_name(), "b");

  Write(path, Read(path).substr(0, 0) + "vector<T>, size=2\nf\ng\n\nvector<T>, size=2\n\n##\nsize=0\n##\n\n##\nsize=0\n##\n");
  M().chord = 4;
  Click("Import_chords_button");
  Answer(path);
  EXPECT_EQ(M().chord, 1) << "chord 4 is past the new list: its last entry";
  EXPECT_EQ(Shown_name(), "g");
  EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(Chord_file, DamagedFilesAreRefusedWithTheirReasonAndTheListsStay) {
  std::ostringstream good;
  {
    Note n;
    n.L_n = {0, 1};
    M().L_chords_name = {"a", "b"};
    M().L_chords = {{n}, {}};
    M().Export_chords(good);
  }
  const std::string text = good.str();
  auto replaced = [&](const std::string& what, const std::string& with) {
    std::string s = text;
    s.replace(s.find(what), what.size(), with);
    return s;
  };
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"cut inside a note", text.substr(0, text.find(" ch_out="))},
      {"a word for a count", replaced("size=2\na\nb", "size=two\na\nb")},
      {"more names than chords", replaced("size=2\na\nb", "size=3\na\nb\nc")},
      {"no chord", "vector<T>, size=0\n\nvector<T>, size=0\n"},
      {"input channel 16", replaced("ch_in=0", "ch_in=16")},
      {"key 128", replaced("key_in=60", "key_in=128")},
      {"velocity -1", replaced("vel=0", "vel=-1")},
      {"pitch not a number", replaced("pitch_n=60", "pitch_n=nan")},
      {"exponent past 1000", replaced("size=2\n0\n1", "size=2\n0\n1001")},
      {"nine exponents", replaced("size=2\n0\n1", "size=9\n0\n1\n0\n0\n0\n0\n0\n0\n0")},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    List({"kept", "list"}, 1);
    Write(path, c.text);
    alerts.shown().clear();
    Click("Import_chords_button");
    Answer(path);
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].title, "Error");
    EXPECT_NE(alerts.shown()[0].message.find(path), std::string::npos) << alerts.shown()[0].message;
    EXPECT_EQ(M().L_chords_name, (std::vector<std::string>{"kept", "list"}));
    EXPECT_EQ(M().L_chords.size(), 2u);
    EXPECT_EQ(M().chord, 1);
  }
}

TEST_F(Chord_file, FailuresAreReportedAndACancelFollowsTheDirection) {
  Write(path, "old");
  alerts.shown().clear();
  Click("Export_chords_button");
  Answer(path + ".missing/dir/chords.txt");
  ASSERT_EQ(alerts.shown().size(), 1u);
  EXPECT_EQ(alerts.shown()[0].message.rfind("File can not be opened for save", 0), 0u);
  Click("Import_chords_button");
  Answer("");  // cancelled: the empty path is stored and shown, and the import fails to open it
  EXPECT_EQ(M().chords_file, "");
  ASSERT_EQ(alerts.shown().size(), 2u);
  EXPECT_EQ(alerts.shown()[1].message, "File can not be opened for load");
  EXPECT_EQ(Read(path), "old");
}

TEST_F(Chord_file, SelectFileAsksTheDialogOfTheLastDirectionAndShowsThePath) {
  Click("Manager_chords_file_button");
  EXPECT_EQ(Chooser_recorder::asked().back().kind, File_dialog::save) << "a fresh instance exports";
  Answer(path);
  Expect_path("Manager_chords_file", path);
  EXPECT_EQ(Read(path).rfind("This file contains a list of chords.", 0), 0u);
  Click("Import_chords_button");
  Answer("");
  Click("Manager_chords_file_button");
  EXPECT_EQ(Chooser_recorder::asked().back().kind, File_dialog::open);
}

// ---- The chord change

TEST_F(Chords, KeyWindowAndShiftRangeAreBoundedAndRaiseTheChangedLevel) {
  Tuning& t = *p->tuning;
  ASSERT_EQ(t.I_key_max, 96);
  M().changed = 0;
  Choose("Tuning_I_key_min", 12 + 1);  // C1
  EXPECT_EQ(t.I_key_min, 24);
  EXPECT_EQ(Find<juce::ComboBox>("Tuning_I_key_min")->getText(), "C2");
  EXPECT_EQ(M().changed, 1);
  Choose("Tuning_I_key_min", 48 + 1);
  Choose("Tuning_I_key_max", 40 + 1);
  EXPECT_EQ(t.I_key_max, 48) << "below the minimum";
  Choose("Tuning_I_key_max", 100 + 1);
  EXPECT_EQ(t.I_key_max, 96);
  EXPECT_EQ(Find<juce::ComboBox>("Tuning_I_key_max")->getText(), "C8");

  M().changed = 0;
  Move_range("Tuning_shift_key_min", -4, 6);
  EXPECT_EQ(t.shift_key_min, -4);
  EXPECT_EQ(t.shift_key_max, 6);
  EXPECT_EQ(M().changed, 1);
  auto* shift = Find<juce::Slider>("Tuning_shift_key_min");
  EXPECT_EQ(shift->getTextFromValue(shift->getValue()), "-4 | 6");

  Choose("Tuning_opt_avoid_same", 2);
  EXPECT_EQ(t.opt_avoid_same, 1) << "avoid octaves";
  t.opt_avoid_same = 2;  // as MIDI control sets it
  Set_control(hub(), "Tuning_opt_avoid_same");
  Deliver();
  EXPECT_EQ(Find<juce::ComboBox>("Tuning_opt_avoid_same")->getSelectedId(), 0);
  EXPECT_EQ(t.opt_avoid_same, 2) << "no selection stores nothing";
  Click("Tuning_opt_force_change");
  EXPECT_EQ(t.opt_force_change, 0);
  M().changed = 0;
  Move("Tuning_opt_restrict_D", 3);  // page 20's
  EXPECT_EQ(t.opt_restrict_D, 3);
  EXPECT_EQ(M().changed, 1);
}

TEST_F(Chords, ChangeChordMovesOneNoteAtTheNextBlockOrOnlySaysItFoundNone) {
  Run(*p, {On(60, 90), On(64, 80)});
  Tick();
  Deliver();  // the refreshes posted so far, the channel combo's among them, before the channel changes
  testing::internal::CaptureStdout();
  p->tuning->ch_in = 5;
  Click("Change_chord_button");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("no candidat on ch_in=5"), std::string::npos);
  EXPECT_TRUE(p->tuning->L_midi.empty());
  EXPECT_TRUE(M().L_midi.empty());

  p->tuning->ch_in = 0;
  Click("Change_chord_button");
  const Midi_list out = Run(*p);
  std::set<int> keys;
  for (const Note& n : lirvane1->L_notes) keys.insert(n.key_in);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys.count(64), 1u) << "the oldest note moves";
  EXPECT_EQ(keys.count(60), 0u);
  int offs = 0, ons = 0;
  for (const Midi_message& m : out) {
    offs += (m[0] & 0xF0) == 0x80;
    ons += (m[0] & 0xF0) == 0x90 && m[2] > 0;
  }
  EXPECT_EQ(offs, 1);
  EXPECT_EQ(ons, 1);
}

// ---- Pictures

TEST_F(Chords, PagesArePictured) {
  Run(*p, {On(60, 90), On(64, 80)});
  Tick();
  List({"c major", "other"}, 0);
  Show_tabs({"1 Temperaments", "2 Chords", "1 Save/Load"});
  Picture("page_04_chord_list");
  // Where the host tests click.
  auto place = [&](juce::Component* c) {
    const auto r = editor->getLocalArea(c, c->getLocalBounds());
    return std::vector<int>{r.getX(), r.getY(), r.getWidth(), r.getHeight()};
  };
  auto expected = [](const Editor_place& e) { return std::vector<int>{e.x, e.y, e.width, e.height}; };
  EXPECT_EQ(place(hub().page[1]->tabs->getTabbedButtonBar().getTabButton(1)), expected(Chords_tab_place));
  EXPECT_EQ(place(Find_component("Record_chord_button")), expected(Record_chord_place));
  EXPECT_EQ(place(Find_component("Play_chord_button")), expected(Play_chord_place));
  Show_tabs({"2 Change chord"});
  Picture("page_05_change_chord");
  EXPECT_EQ(hub().page[3]->Current_tab(), "2 Change chord");
  // The developer page without its access code: drawn alone, at its tab's size.
  M().chords_file = "/home/musician/chords.txt";
  Set_control(hub(), "Manager_chords_file");
  Page_base& page_19 = *hub().page[19];
  page_19.setSize(1024, 780);
  const juce::File png = juce::File(LIRVANE_GUI_OUT).getChildFile("page_19_chord_file.png");
  png.deleteFile();
  juce::FileOutputStream out(png);
  juce::Image image(juce::Image::ARGB, 1024, 120, true);
  {
    juce::Graphics g(image);
    g.fillAll(page_19.tab_colour.isTransparent() ? editor->getLookAndFeel().findColour(
                                                       juce::ResizableWindow::backgroundColourId)
                                                 : page_19.tab_colour);
    page_19.paintEntireComponent(g, false);
  }
  EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
}

}  // namespace
