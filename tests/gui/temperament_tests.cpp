// The temperament pages and the temperament-list file through the harness, in DovoZO.
#include <sstream>

#include "gui/file_chooser_juce.h"
#include "panel_harness.h"
#include "processor/manager.h"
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
  EXPECT_EQ(Find<juce::ComboBox>("Tuning_opt_sustain")->getSelectedId(), 1);
  EXPECT_EQ(Find<juce::Slider>("Tuning_N_res")->getValue(), 7);
  EXPECT_EQ(Find<juce::TextEditor>("Tuning_opt_select")->getText(), "2");
  EXPECT_EQ(Find<juce::TextEditor>("Tuning_temperaments_file")->getText(), "/a/list.txt");
  EXPECT_EQ(t().opt_sustain, 0);
  EXPECT_EQ(t().N_res, 7);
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

  hub().Process_message_Tuning_temperaments_file(0);
  Chooser_recorder::Answer(dir.str() + "/one.txt");
  Deliver();
  EXPECT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(t().L_temperaments_name, std::vector<std::string>{"Adaptative"});
  EXPECT_EQ(t().temperament, 0);
  EXPECT_EQ(t().Edit_Temperament, 0) << "the adaptive choice turns edit mode off";
  EXPECT_EQ(changed(), 1);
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
