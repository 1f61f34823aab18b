// The temperament pages and the temperament-list file through the harness, in DovoZO.
#include <sstream>

#include "gui/file_chooser_juce.h"
#include "gui/set_from_data.h"
#include "panel_harness.h"
#include "processor/manager.h"
#include "support/temperament_combo_place.h"
#include "tuning/tuning.h"
#include "utils/chooser_recorder.h"
#include "utils/temp_dir.h"

namespace {

using Panel = Panel_test;

// The open dialog of JUCE's own chooser (no platform dialog on this system), or null.
juce::FileBrowserComponent* File_browser_in(juce::Component* c) {
  if (auto* browser = dynamic_cast<juce::FileBrowserComponent*>(c)) return browser;
  for (juce::Component* child : c->getChildren())
    if (auto* browser = File_browser_in(child)) return browser;
  return nullptr;
}
juce::FileBrowserComponent* Open_file_browser() {
  auto& desktop = juce::Desktop::getInstance();
  for (int i = 0; i < desktop.getNumComponents(); ++i)
    if (auto* browser = File_browser_in(desktop.getComponent(i))) return browser;
  return nullptr;
}

// The editor installs the framework's chooser, which opens the kind asked and closes with the hub.
TEST_F(Panel, JuceChooserOpensTheKindAskedAndClosesWithTheHub) {
  ASSERT_EQ(Choose_file, Choose_file_juce);
  for (File_dialog kind : {File_dialog::open, File_dialog::save}) {
    bool answered = false;
    Choose_file(kind, "Temperaments", [&](const std::string&) { answered = true; });
    Deliver();
    juce::FileBrowserComponent* browser = Open_file_browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->isSaveMode(), kind == File_dialog::save);
    Close();
    Deliver();
    EXPECT_EQ(Open_file_browser(), nullptr);
    EXPECT_FALSE(answered);
    Open();
  }
}

// The harness with the chooser recorded: each request is answered by the test.
struct Temperaments : Panel_test {
  Chooser_recorder chooser;
  Tuning& t() { return *p->tuning; }
  int& changed() { return p->manager->changed; }
  // A tick pushes what the editor's opening raised; the tests start from a level of 0.
  void SetUp() override {
    Panel_test::SetUp();
    Deliver();
    Tick();
    ASSERT_EQ(changed(), 0);
  }
  const std::vector<Recorded_alert>& Alerts() { return Alert_recorder::shown(); }
};

TEST_F(Temperaments, DeveloperSettingsPages) {
  Type("Tuning_opt_select", "2");
  EXPECT_EQ(t().opt_select, 2);
  Type("Tuning_opt_select", "x");
  EXPECT_EQ(t().opt_select, 0);
  Type("Tuning_opt_select", "  -3 and more");
  EXPECT_EQ(t().opt_select, -3);
  EXPECT_EQ(changed(), 0) << "the candidate choice waits for the next push";

  Move("Tuning_N_res", 12);
  EXPECT_EQ(t().N_res, 12);
  EXPECT_EQ(changed(), 0);

  Choose("Tuning_opt_sustain", 2);
  EXPECT_EQ(t().opt_sustain, 1) << "sustain by bend";
  EXPECT_EQ(changed(), 1);
  changed() = 0;
  Choose("Tuning_opt_sustain", 2);
  EXPECT_EQ(changed(), 0) << "the same choice again raises nothing";

  // The set-from-data pass shows the model after a reopening.
  t().opt_sustain = 0;
  t().N_res = 7;
  t().opt_select = 2;
  t().temperaments_file = "/a/list.txt";
  Reopen();
  Deliver();
  EXPECT_EQ(Find<juce::ComboBox>("Tuning_opt_sustain")->getSelectedId(), 1) << "made on the model";
  EXPECT_EQ(Find<juce::Slider>("Tuning_N_res")->getValue(), 7);
  EXPECT_EQ(Find<juce::TextEditor>("Tuning_opt_select")->getText(), "2");
  EXPECT_EQ(Find<juce::TextEditor>("Tuning_temperaments_file")->getText(), "/a/list.txt");
  EXPECT_EQ(t().opt_sustain, 0);
  EXPECT_EQ(t().N_res, 7);
}

// The sustain combo shows a state loaded with the editor open, and the model after a set-from-data pass.
TEST_F(Temperaments, SustainComboShowsAStateLoadAndTheModel) {
  auto* sustain = Find<juce::ComboBox>("Tuning_opt_sustain");
  ASSERT_NE(sustain, nullptr);
  ASSERT_EQ(sustain->getSelectedId(), t().opt_sustain + 1);
  juce::XmlElement xml("Params");
  xml.setAttribute("Tuning_opt_sustain", 0);
  juce::MemoryBlock state;
  juce::AudioProcessor::copyXmlToBinary(xml, state);
  p->setStateInformation(state.getData(), int(state.getSize()));
  Deliver();
  EXPECT_EQ(t().opt_sustain, 0);
  EXPECT_EQ(sustain->getSelectedId(), 1) << "None, as loaded";

  t().opt_sustain = 1;
  Set_from_data(hub());
  Deliver();
  EXPECT_EQ(sustain->getSelectedId(), 2) << "sustain by bend, as the model holds";
  EXPECT_EQ(t().opt_sustain, 1) << "its handler stored nothing back";
}

// The developer page's button asks a save dialog until an import was chosen, then an open one, and keeps
// the mode; the answer shows the path and exports or imports.
TEST_F(Temperaments, ListFileDialogFollowsTheMode) {
  TempDir dir;
  const std::string path = dir.str() + "/list.txt";
  Click("Tuning_temperaments_file_button");
  ASSERT_EQ(Chooser_recorder::asked().size(), 1u);
  EXPECT_EQ(Chooser_recorder::asked().back().kind, File_dialog::save);
  Chooser_recorder::Answer(path);
  Deliver();
  EXPECT_EQ(t().temperaments_file, path);
  EXPECT_EQ(Find<juce::TextEditor>("Tuning_temperaments_file")->getText().toStdString(), path);
  std::ostringstream built_in;
  t().Write_temperaments(built_in);
  EXPECT_EQ(dir.read("list.txt"), built_in.str());
  EXPECT_TRUE(Alerts().empty());

  hub().Process_message_Tuning_temperaments_file(0);  // the edit page's "import"
  EXPECT_EQ(Chooser_recorder::asked().back().kind, File_dialog::open);
  Chooser_recorder::Answer("");
  Deliver();
  Click("Tuning_temperaments_file_button");
  ASSERT_EQ(Chooser_recorder::asked().size(), 3u);
  EXPECT_EQ(Chooser_recorder::asked().back().kind, File_dialog::open) << "the mode stays";
  EXPECT_EQ(t().temperaments_file_mode, 0);
}

// A cancel stores the empty path, clears the field and tells that nothing could be opened.
TEST_F(Temperaments, CancelClearsThePathAndTellsIt) {
  t().temperaments_file = "/old.txt";
  for (int mode : {1, 0}) {
    hub().Process_message_Tuning_temperaments_file(mode);
    Chooser_recorder::Answer("");
    Deliver();
    EXPECT_EQ(t().temperaments_file, "");
    EXPECT_EQ(Find<juce::TextEditor>("Tuning_temperaments_file")->getText(), "");
    ASSERT_FALSE(Alerts().empty());
    EXPECT_EQ(Alerts().back().title, "Error");
    EXPECT_EQ(Alerts().back().message.rfind(mode == 1 ? "File can not be opened for save"
                                                        : "File can not be opened for load", 0), 0u)
        << Alerts().back().message;
  }
  EXPECT_EQ(t().L_temperaments_name.size(), 9u);
}

// A write that fails is told, and what was at the path stays.
TEST_F(Temperaments, FailedExportKeepsWhatWasThere) {
  TempDir dir;
  dir.write("folder/keep.txt", "kept");
  hub().Process_message_Tuning_temperaments_file(1);
  Chooser_recorder::Answer(dir.str() + "/folder");
  Deliver();
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].message.rfind("File can not be opened for save", 0), 0u);
  EXPECT_NE(Alerts()[0].message.find("Cannot replace"), std::string::npos) << Alerts()[0].message;
  EXPECT_EQ(dir.read("folder/keep.txt"), "kept");
}

// An import replaces both lists and selects the last entry; a damaged file changes nothing and says what
// and where.
TEST_F(Temperaments, ImportTakesAGoodFileAndRefusesADamagedOne) {
  TempDir dir;
  dir.write("one.txt", "h\nsize=1\nAdaptative\nsize=1\nsize=0\n");
  dir.write("cut.txt", "h\nsize=2\nAdaptative\nX\nsize=2\nsize=0\nsize=12\nsize=1\n");
  t().temperament = 3;
  t().Edit_Temperament = 1;
  hub().Process_message_Tuning_temperaments_file(0);
  Chooser_recorder::Answer(dir.str() + "/cut.txt");
  Deliver();
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].title, "Error");
  EXPECT_NE(Alerts()[0].message.find("cut.txt"), std::string::npos) << Alerts()[0].message;
  EXPECT_NE(Alerts()[0].message.find("line 9: the file ends before"), std::string::npos) << Alerts()[0].message;
  EXPECT_EQ(t().L_temperaments_name.size(), 9u);
  EXPECT_EQ(t().temperament, 3);
  EXPECT_EQ(changed(), 0);

  // The list check the saved state uses refuses a sound text of an unsound list.
  dir.write("one_note.txt", "h\nsize=2\nAdaptative\nX\nsize=2\nsize=0\nsize=1\nsize=1\n0\n");
  hub().Process_message_Tuning_temperaments_file(0);
  Chooser_recorder::Answer(dir.str() + "/one_note.txt");
  Deliver();
  ASSERT_EQ(Alerts().size(), 2u);
  EXPECT_NE(Alerts()[1].message.find("a fixed temperament has not 12 positions"), std::string::npos)
      << Alerts()[1].message;
  EXPECT_EQ(t().L_temperaments_name.size(), 9u);
  Alert_recorder::shown().pop_back();

  hub().Process_message_Tuning_temperaments_file(0);
  Chooser_recorder::Answer(dir.str() + "/one.txt");
  Deliver();
  EXPECT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(t().L_temperaments_name, std::vector<std::string>{"Adaptative"});
  EXPECT_EQ(t().temperament, 0);
  EXPECT_EQ(t().Edit_Temperament, 0) << "the adaptive choice turns edit mode off";
  EXPECT_EQ(changed(), 1);
}

// The bend sent before the note-on of `key`, or -1.
int Bend_of(const Midi_list& out, int key) {
  int bend = -1;
  for (const Midi_message& m : out) {
    if ((m[0] & 0xF0) == 0xE0) bend = m[1] | (m[2] << 7);
    if ((m[0] & 0xF0) == 0x90 && m[1] == key && m[2] > 0) return bend;
  }
  return -1;
}

// The bend a key gets on its own: played, then released.
int Bend(Panel_test& test, int key) {
  const int bend = Bend_of(test.Block({{0x90, (unsigned char)key, 100}}), key);
  test.Block({{0x80, (unsigned char)key, 0}});
  return bend;
}

TEST_F(Temperaments, PythagoreanChoiceAndAShiftByAFifth) {
  auto* shift = Find<juce::Button>("Temperament_shift_*3");
  ASSERT_NE(shift, nullptr);
  EXPECT_FALSE(shift->isEnabled()) << "no shift for the adaptive choice";
  Choose("Tuning_temperament", 8);
  ASSERT_EQ(t().L_temperaments_name[7], "Pythagore");
  EXPECT_EQ(t().temperament, 7);
  EXPECT_TRUE(shift->isEnabled());
  EXPECT_TRUE(Find<juce::Button>("Center_Temperament_button")->isEnabled());
  EXPECT_FALSE(Find<juce::Button>("Adjust_key_min_button")->isEnabled());
  EXPECT_TRUE(Find<juce::Button>("Tuning_Edit_Temperament")->isEnabled());
  Tick();
  EXPECT_EQ(Bend(*this, 61), 7792) << "256/243";
  EXPECT_EQ(Bend(*this, 64), 8512) << "81/64";
  Click("Temperament_shift_*3");
  Tick();
  EXPECT_EQ(Bend(*this, 61), 8752) << "2187/2048";
  EXPECT_EQ(Bend(*this, 64), 8512) << "81/64 still";
}

TEST_F(Temperaments, ShiftButtonsMoveTheReferenceKeyByOctaves) {
  Choose("Tuning_temperament", 2);
  struct Case {
    const char* button;
    int key_ref;
    std::vector<int> shift;
  } cases[] = {{"*3", 67, {-1, 1}}, {"*5", 64, {-2, 0, 1}}, {"*7", 70, {-2, 0, 0, 1}}};
  for (const Case& c : cases) {
    t().key_ref = 60;
    t().L_shift = {0};
    changed() = 0;
    Click(juce::String("Temperament_shift_") + c.button);
    EXPECT_EQ(t().key_ref, c.key_ref) << c.button;
    std::vector<int> shift = t().L_shift;
    shift.resize(c.shift.size());
    EXPECT_EQ(shift, c.shift) << c.button;
    EXPECT_EQ(changed(), 1) << c.button;
  }
  t().key_ref = 65;
  t().L_shift = {1, 2};
  Click("Temperament_shift_*3");
  Click("Temperament_shift_/3");
  EXPECT_EQ(t().key_ref, 65);
  EXPECT_EQ(t().L_shift, (std::vector<int>{1, 2}));
}

// key_min adjusted while a note sounds: the breath controller that follows makes the audio side's state
// come back first on the next tick, which must not take the new key_min back.
TEST_F(Temperaments, AdjustKeyMinReachesTheAudioSideWhileNotesPlay) {
  Block({{0x90, 60, 100}});
  Tick();
  ASSERT_EQ(p->tuning1->key_n_ref.load(), 60);
  p->lattice->X_ref += 1.6;  // the reference has drifted by more than a semitone and a half
  Click("Adjust_key_min_button");
  EXPECT_EQ(t().key_n_ref.load(), 62);
  Block({{0xB0, 2, 40}});
  ASSERT_GT(p->tuning1->changed.load(), 0);
  Tick();
  EXPECT_EQ(p->tuning1->key_n_ref.load(), 62);
  EXPECT_EQ(t().key_n_ref.load(), 62);
  Block({{0x80, 60, 0}});
}

struct Host_change_counter : juce::AudioProcessorParameter::Listener {
  int changes = 0;
  void parameterValueChanged(int, float) override { ++changes; }
  void parameterGestureChanged(int, bool) override {}
};

TEST_F(Temperaments, LeaderToggleTellsTheHostOnlyOfADifference) {
  juce::AudioProcessorParameter* leader = p->getParameters()[0];
  ASSERT_EQ(leader->getName(64), "Tuning_leader");
  Host_change_counter counter;
  leader->addListener(&counter);
  Click("Tuning_leader");
  EXPECT_EQ(t().leader, 0);
  EXPECT_EQ(changed(), 1);
  EXPECT_EQ(counter.changes, 1);
  EXPECT_LT(leader->getValue(), 0.5f);
  leader->setValue(1.0f);  // the host already says leader
  changed() = 0;
  Click("Tuning_leader");
  EXPECT_EQ(t().leader, 1);
  EXPECT_EQ(changed(), 1);
  EXPECT_EQ(counter.changes, 1) << "nothing new for the host";
  leader->removeListener(&counter);
  Click("Tuning_hold");
  EXPECT_EQ(t().hold, 1);
}

TEST_F(Temperaments, EditPageListOperationsAndNames) {
  Choose("Tuning_temperament", 4);  // "Cube"
  Show_tabs({"1 Temperaments", "5 Edit"});
  Click("Tuning_Edit_Temperament");
  ASSERT_EQ(t().Edit_Temperament, 1);
  EXPECT_EQ(Find<juce::TextEditor>("Tuning_name_temper")->getText(), "Cube");
  EXPECT_TRUE(Find<juce::Button>("Remove_temperament_button")->isEnabled());
  Click("Move_temperament_up_button");
  auto* combo = Find<juce::ComboBox>("Tuning_temperament");
  EXPECT_EQ(t().L_temperaments_name[2], "Cube");
  EXPECT_EQ(t().temperament, 2);
  EXPECT_EQ(combo->getItemText(2), "Cube") << "the combo follows the list";
  EXPECT_EQ(combo->getSelectedId(), 3);

  Click("Duplicate_temperament_button");
  EXPECT_EQ(t().temperament, 9);
  EXPECT_EQ(t().L_temperaments[9], t().L_temperaments[2]);
  Keys("Tuning_name_temper", "2");
  EXPECT_EQ(t().L_temperaments_name[9], "Cube2") << "each keystroke renames";
  EXPECT_EQ(t().L_temperaments_name[2], "Cube");
  EXPECT_EQ(combo->getItemText(9), "Cube2");
  Type("Tuning_name_temper", "");
  EXPECT_EQ(t().L_temperaments_name[9], "Cube2") << "no empty name";

  Click("Remove_temperament_button");
  EXPECT_EQ(t().L_temperaments_name.size(), 9u);
  EXPECT_EQ(t().temperament, 8);
  EXPECT_EQ(changed(), 1);

  // Entry 0 keeps its name: edit mode goes with the adaptive choice.
  Choose("Tuning_temperament", 1);
  EXPECT_EQ(t().Edit_Temperament, 0);
  EXPECT_FALSE(Find<juce::Button>("Remove_temperament_button")->isEnabled());
  Type("Tuning_name_temper", "Other");
  EXPECT_EQ(t().L_temperaments_name[0], "Adaptative");
}

TEST_F(Temperaments, ReplaceAsksWhichNeighbourAndCancelOrEscapeChangeNothing) {
  Choose("Tuning_temperament", 5);  // "Zarlino"
  Click("Tuning_Edit_Temperament");
  Move("Tuning_E_n5", 2);  // 25/16, between G and Ab
  ASSERT_EQ(t().E_n5, 2);
  EXPECT_EQ(Find<juce::Button>("Replace_key_button")->getButtonText(), "G | Ab");
  const auto before = t().L_temperaments[4];
  Click("Replace_key_button");
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].title, "Question to modify the temperament");
  EXPECT_EQ(Alerts()[0].buttons, (std::vector<std::string>{"G", "Ab", "Cancel"}));
  changed() = 0;
  for (int escape_or_cancel : {2, -1}) Alerts()[0].answer(escape_or_cancel);
  EXPECT_EQ(t().L_temperaments[4], before);
  EXPECT_EQ(changed(), 0);
  Alerts()[0].answer(1);
  EXPECT_NE(t().L_temperaments[4], before);
  EXPECT_EQ(changed(), 1);
}

// Each page drawn as the user sees it, for a developer to look at; the combo where the host tests click it.
TEST_F(Temperaments, PagePictures) {
  auto* combo = Find<juce::ComboBox>("Tuning_temperament");
  EXPECT_EQ(editor->getLocalArea(combo, combo->getLocalBounds()),
            juce::Rectangle<int>(Temperament_combo_x, Temperament_combo_y, Temperament_combo_width,
                                 Temperament_combo_height));
  t().access_code = "xyz";
  p->manager->password = "xyz";
  Choose("Tuning_temperament", 8);
  Show_tabs({"1 Temperaments", "1 Settings"});
  Picture("temperament_settings_page_2");
  Show_tabs({"5 Edit"});
  Click("Tuning_Edit_Temperament");
  Picture("temperament_edit_page_8");
  Show_tabs({"8 For developpers", "4 Sustain"});
  Picture("developer_sustain_page_30");
  hub().page[16]->tabs->setCurrentTabIndex(5);  // its "5 Edit", not the user-facing one
  Deliver();
  ASSERT_NE(Find<juce::TextEditor>("Tuning_temperaments_file"), nullptr);
  EXPECT_EQ(hub().page[16]->Current_tab(), "5 Edit");
  Picture("developer_edit_page_31");
  Show_tabs({"7 Extra"});
  EXPECT_EQ(hub().page[16]->Current_tab(), "7 Extra");
  Picture("developer_extra_page_34");
}

TEST(Chooser_seam, TestRecorderStaysWhenTheEditorOpens) {
  Chooser_recorder chooser;
  juce::ScopedJuceInitialiser_GUI runtime;
  Processor p;
  std::unique_ptr<juce::AudioProcessorEditor> editor(p.createEditor());
  EXPECT_NE(Choose_file, Choose_file_juce);
  Choose_file(File_dialog::save, "t", nullptr);
  EXPECT_EQ(Chooser_recorder::asked().size(), 1u);
}

}  // namespace
