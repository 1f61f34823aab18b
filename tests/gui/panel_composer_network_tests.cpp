// The composer page and the network page through the harness: their rows, what each control stores, the
// composer's run as the Start button shows it, the file chooser's answer, the outside editor's command, the
// link's ids as the combos show them and a connection that fails.
#include <chrono>
#include <fstream>
#include <thread>

#include "composer/markov.h"
#include "panel_harness.h"
#include "processor/manager.h"
#include "tuning/tuning.h"
#include "utils/file_chooser.h"

namespace {

// One expected control of a page. Check_rows finds it by its component id, and the bounds are
// relative to the control's parent, as getBounds gives them.
struct Row {
  const char* id;
  juce::Rectangle<int> bounds;
  const char* text;  // a button's text, or "" when the row has none
  const char* tip;  // null for a path field, whose tooltip is its path
};

// Compares a page's controls with the table, row by row. A missing control is a fatal failure,
// which returns from this function alone: the rows after it go unchecked, but the test that called
// goes on with its next statement.
void Check_rows(Panel_test& t, const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    juce::Component* c = t.Find_component(r.id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getBounds(), r.bounds);
    // The dynamic casts decide what is checked. A slider or a combo is no juce::Button, so the ""
    // in its row is compared with nothing, while a toggle's "" must match an empty button text.
    if (auto* b = dynamic_cast<juce::Button*>(c)) EXPECT_EQ(b->getButtonText(), r.text);
    if (auto* tip = dynamic_cast<juce::SettableTooltipClient*>(c); tip && r.tip) EXPECT_EQ(tip->getTooltip(), r.tip);
  }
}

// Adds to the harness a temporary directory for composition files, the restoring of the two
// replaceable hooks, and the helpers that write a composition and wait for its run.
struct Composer_network_pages : Panel_test {
  // JUCE's createTempFile only picks a name that is not taken yet, so SetUp has to create the
  // directory before a test writes into it.
  juce::File dir = juce::File::createTempFile("lirvane_pages");
  void SetUp() override {
    Panel_test::SetUp();
    dir.createDirectory();
  }
  void TearDown() override {
    // Both hooks are globals that outlive the test. Putting them back here, and not at the end of
    // a test body, also covers a test that a fatal assertion leaves early.
    Choose_file = Choose_file_on_console;
    Markov_launch = Markov_launch_detached;
    Panel_test::TearDown();
    // Deleted after the base class's teardown, so that the composition files stay in place until
    // that has finished.
    dir.deleteRecursively();
  }
  // Writes a composition of one graph on channel 0 and returns its full path. Its one state s0 has
  // a single transition back to itself, so the state line repeats for as long as the total
  // duration lasts. A test varies the length in seconds and the content of the state.
  std::string Composition(const std::string& name, double seconds, const char* state = "s0 | n C5 80 0.2 | r 0.2 |") {
    const juce::File f = dir.getChildFile(name);
    // The stream is a temporary, destroyed at the end of this statement. The text is therefore
    // flushed and the file closed before the path is returned and a run can read it.
    std::ofstream(f.getFullPathName().toStdString())
        << "Duree totale= " << seconds << "\nNombre de graphes= 1\nGraphe\nCanal= 0\nListe des etats\n" << state
        << "\nfin\nListe des transitions\ns0 s0 1\nfin\n";
    return f.getFullPathName().toStdString();
  }
  juce::String Start_text() { return Find<juce::Button>("Markov_start_button")->getButtonText(); }
  // Until the run has ended and its end has shown on the page, within ten seconds.
  bool Run_ends() {
    // A steady clock, so a change of the system time neither shortens nor stretches the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      // Each round first runs the pending messages, since the button's text follows the run
      // through them. Both conditions count: the model can be back at 0 while the page still shows
      // "Stop".
      Deliver();
      if (p->markov->etat_composer == 0 && Start_text() == "Start") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Running out of time is reported as false, so a run that does not end fails the expectation
    // instead of hanging the test.
    return false;
  }
};

// What the replaced hooks saw and what they shall answer. These are at namespace scope, so the
// lambdas can use them without capturing anything. They keep their values from one test to the
// next, so a test sets or resets what it relies on.
std::vector<std::string> launched;
File_dialog asked = File_dialog::save;
std::string answer;

TEST_F(Composer_network_pages, ComposerPageRows) {
  Check_rows(*this, {
      {"Markov_nom_fichier_markov", {182, 10, 130, 20}, "", nullptr},
      {"Markov_select_file_button", {312, 10, 100, 20}, "Select file", "nom du fichier de config du markov"},
      {"Markov_edit_file_button", {12, 40, 104, 20}, "Edit File", "Edit the file of instructions for the Markov graph"},
      {"Markov_test_note_button", {140, 40, 128, 20}, "Test note on", "Send midi message note on for testing"},
      {"Markov_Dt1", {196, 70, 120, 20}, "", "Duration of advance of the composer over the musician (in sec.)"},
      {"Markov_date_decalage", {448, 70, 120, 20}, "",
       "At the begiing, time that the muscian is waiting before playing, in order to let the composer writing"},
      {"Markov_opt_tie", {12, 100, 30, 20}, "", "tie notes when possible"},
      {"Markov_opt_sus", {162, 100, 30, 20}, "",
       "1 notes are suspended (i.e. no note off), 0: not suspended (with note off as usual)"},
      {"Markov_read_file_button", {12, 130, 104, 20}, "Read file", "Read the file of instructions for the composer"},
      {"Show_Markov_Draw_plugins_button", {140, 130, 88, 20}, "Show plugins",
       "Show existing plugins and association with graphs (automate musicans)"},
      {"Markov_scan_button", {252, 130, 128, 20}, "Scan plugins",
       "Scan existing plugins and show them on the window called Show_plugins"},
      {"Markov_start_button", {12, 160, 72, 20}, "Start",
       "Start composer and musician. Warning: open the plugin's GUI before"},
      {"Markov_notify_button", {108, 160, 80, 20}, "Notify", "Notify musician use if it is blocked"},
  });
  // The starting values of a fresh instance, which the next test moves away from: a lead of 2 s in
  // a range of 0 to 10, ties on, suspension off.
  auto* dt1 = Find<juce::Slider>("Markov_Dt1");
  EXPECT_EQ(dt1->getMinimum(), 0.0);
  EXPECT_EQ(dt1->getMaximum(), 10.0);
  EXPECT_EQ(dt1->getValue(), 2.0);
  EXPECT_TRUE(Find<juce::Button>("Markov_opt_tie")->getToggleState());
  EXPECT_FALSE(Find<juce::Button>("Markov_opt_sus")->getToggleState());
  // The default file name is not spelled out here; the field just has to show whatever the model
  // holds.
  Expect_path("Markov_nom_fichier_markov", juce::String(p->markov->nom_fichier_markov));
}

// Checks both directions: the user's actions reach the model, and a page built anew takes its
// controls from the model. Each toggle is clicked once from its default, so tie goes from 1 to 0
// and sus from 0 to 1.
TEST_F(Composer_network_pages, ComposerSettingsAreStoredAndShownAgain) {
  Move("Markov_Dt1", 4.5);
  Move("Markov_date_decalage", 0.5);
  Click("Markov_opt_tie");
  Click("Markov_opt_sus");
  EXPECT_DOUBLE_EQ(p->markov->Dt1, 4.5);
  EXPECT_DOUBLE_EQ(p->markov->date_decalage, 0.5);
  EXPECT_EQ(p->markov->opt_tie, 0);
  EXPECT_EQ(p->markov->opt_sus, 1);
  // Written straight into the model, so the field can only have it from the reopening. The space
  // in the name must survive.
  p->markov->nom_fichier_markov = "/tmp/a b.txt";
  Reopen();
  EXPECT_EQ(Find<juce::Slider>("Markov_Dt1")->getValue(), 4.5);
  EXPECT_EQ(Find<juce::Slider>("Markov_date_decalage")->getValue(), 0.5);
  EXPECT_FALSE(Find<juce::Button>("Markov_opt_tie")->getToggleState());
  EXPECT_TRUE(Find<juce::Button>("Markov_opt_sus")->getToggleState());
  Expect_path("Markov_nom_fichier_markov", "/tmp/a b.txt");
}

TEST_F(Composer_network_pages, SelectFileAsksAnOpenDialogAndACancelEmptiesTheName) {
  // Answers at once, inside the call, and notes the kind of dialog that was asked for.
  Choose_file = [](File_dialog kind, const std::string&, File_answer reply) {
    asked = kind;
    reply(answer);
  };
  // The order matters: the real path comes first, so that the empty answer of the second pass has
  // a name to clear.
  for (const std::string& a : {std::string("/music/graphs 1.txt"), std::string()}) {
    SCOPED_TRACE(a);
    // Put back to save before each click, so that finding open afterwards proves that this very
    // click asked.
    asked = File_dialog::save;
    answer = a;
    Click("Markov_select_file_button");
    EXPECT_EQ(asked, File_dialog::open);
    EXPECT_EQ(p->markov->nom_fichier_markov, a);
    Expect_path("Markov_nom_fichier_markov", a);
  }
}

// The path must reach the editor as one element of the argument list, with no shell to split or
// expand it. The first path has quotes, a command substitution and a semicolon; the second begins
// like an option, which the "--" before it makes a file name.
TEST_F(Composer_network_pages, EditFileOpensTheEditorOnExactlyThePath) {
  Markov_launch = [](const std::vector<std::string>& argv) {
    launched = argv;
    return true;
  };
  for (const std::string path : {"/tmp/it's \"a\" $(file); x.txt", "-f kill-emacs"}) {
    SCOPED_TRACE(path);
    p->markov->nom_fichier_markov = path;
    testing::internal::CaptureStdout();
    Click("Markov_edit_file_button");
    const std::string out = testing::internal::GetCapturedStdout();
    // The handler prints the system's name, and the expected text ties this test to Linux.
    EXPECT_NE(out.find("  getOperatingSystemName()=Linux"), std::string::npos);
    EXPECT_EQ(launched, (std::vector<std::string>{"emacs", "--", path})) << "one argument, never an option";
  }
  // An empty name gives the bare command: neither the "--" nor an empty argument follows it.
  p->markov->nom_fichier_markov.clear();
  Click("Markov_edit_file_button");
  EXPECT_EQ(launched, std::vector<std::string>{"emacs"});
}

// Three runs on one instance: one that ends by itself, one whose file changes a setting, and one
// that is stopped. Each waits for its end before the next click, because a click during a run
// means stop.
TEST_F(Composer_network_pages, StartShowsTheRunAndItsEnd) {
  p->markov->nom_fichier_markov = Composition("one.txt", 0.6);
  // Removes the wait before the musician starts, which would lengthen the runs.
  p->markov->date_decalage = 0.0;
  // One capture spans all three runs, since googletest allows a single stdout capture at a time.
  // It is read at the end, for the line about the stop.
  testing::internal::CaptureStdout();
  Click("Markov_start_button");
  EXPECT_EQ(Start_text(), "Stop");
  EXPECT_NE(p->markov->etat_composer, 0) << "running, or already done composing so short a piece";
  // The global pointer names the instance whose composition is running and is null again once the
  // run has ended.
  EXPECT_EQ(Processor_for_Markov.load(), p.get());
  EXPECT_TRUE(Run_ends()) << "the composition ends by itself after 0.6 s";
  EXPECT_EQ(Processor_for_Markov.load(), nullptr);
  // The composition's own sustain switch shows on the page.
  p->markov->nom_fichier_markov = Composition("sus.txt", 0.3, "s0 | Sus 1 | n C5 80 0.1 | r 0.1 |");
  Click("Markov_start_button");
  EXPECT_TRUE(Run_ends());
  EXPECT_EQ(p->markov->opt_sus, 1);
  EXPECT_TRUE(Find<juce::Button>("Markov_opt_sus")->getToggleState());
  // A long composition, stopped: the player ends after what was queued, and the button shows it.
  p->markov->nom_fichier_markov = Composition("long.txt", 600);
  // The stopped run still plays what was composed ahead. A lead of 0.3 s instead of the default 2
  // keeps that short, well within the ten seconds that Run_ends allows.
  p->markov->Dt1 = 0.3;
  Click("Markov_start_button");
  EXPECT_EQ(Start_text(), "Stop");
  // The same button, now showing "Stop". Were the click ignored, the 600 s piece would outlast the
  // wait and Run_ends would return false.
  Click("Markov_start_button");
  EXPECT_TRUE(Run_ends());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("markov. Asked to stop."), std::string::npos);
}

// The directory exists but the file in it was never written. The failed start must leave no trace
// of a run: the button's text, the model's state and the global pointer are all as before the
// click.
TEST_F(Composer_network_pages, StartWithoutAReadableFileStartsNothing) {
  p->markov->nom_fichier_markov = dir.getChildFile("missing.txt").getFullPathName().toStdString();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Click("Markov_start_button");
  Click("Markov_notify_button");  // no run: only its line
  // Ends the stderr capture and drops its text; what is printed there is not checked.
  testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  // Empties the recorder of whatever the failed start showed, which is not checked here either.
  Alert_recorder::shown().clear();
  EXPECT_EQ(Start_text(), "Start");
  EXPECT_EQ(p->markov->etat_composer, 0);
  EXPECT_EQ(Processor_for_Markov.load(), nullptr);
  EXPECT_NE(out.find("markov, Markov::Notify()  musician->cv.notify_one()"), std::string::npos);
}

TEST_F(Composer_network_pages, NetworkPageRows) {
  Check_rows(*this, {
      {"Start_EC_server_button", {12, 10, 152, 20}, "Start EC server", "Start EC server"},
      {"Tuning_opt_external_connect", {188, 10, 30, 20}, "",
       "use network connection to communicate with other musicians via internet"},
      {"Tuning_id_input", {84, 40, 120, 20}, "", "Idenfiant number (Id) of the external(s) musician(s) to listen to."},
      {"Tuning_id_output", {320, 40, 120, 20}, "",
       "Personal idenfiant (Id)  number, to send message to others. It is better if each musician has a different Id"},
      {"Tuning_opt_mute_EC", {476, 40, 30, 20}, "",
       "1: mute the audio output of network connections (use this if you don't need to hear them). It removes "
       "note_on messages only."},
      {"EC_send_name_button", {12, 70, 152, 20}, "send name on EC", "Send plugin name to others on EC"},
      {"Show_Tuning_s_EC_button", {188, 70, 72, 20}, "Show users",
       "gives the list of users, their names,  input/output id and computer system"},
  });
  // Checked apart from the table because only the end of its tooltip is compared.
  auto* server = Find<juce::TextEditor>("Tuning_name_server_IP");
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->getBounds(), juce::Rectangle<int>(506, 10, 80, 20));
  EXPECT_TRUE(server->getTooltip().endsWith("or get IP number by: ip -a"));
  EXPECT_EQ(server->getText(), juce::String(p->tuning->name_server_IP));
  // Ten ids and "none" make the 11 items of the output; the input also has "all", which makes 12.
  EXPECT_EQ(Find<juce::ComboBox>("Tuning_id_input")->getNumItems(), 12);
  EXPECT_EQ(Find<juce::ComboBox>("Tuning_id_output")->getNumItems(), 11);
}

// The stored value is the item's place counted from 0: "1" is 0, "10" is 9, "none" is 10 and, for
// the input alone, "all" is 11.
TEST_F(Composer_network_pages, TheIdsAreStoredFromZeroAndShownFromOne) {
  const struct {
    const char* combo;
    const char* item;
    int stored;
  } cases[] = {{"Tuning_id_input", "1", 0},     {"Tuning_id_input", "10", 9}, {"Tuning_id_input", "none", 10},
               {"Tuning_id_input", "all", 11},  {"Tuning_id_output", "none", 10}, {"Tuning_id_output", "1", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.combo) + " " + c.item);
    auto* box = Find<juce::ComboBox>(c.combo);
    int id = 0;
    // Looks the item up by its text, so the test does not depend on the item ids. A text that is
    // not in the list leaves 0, which JUCE takes as no selection.
    for (int i = 0; i < box->getNumItems(); ++i)
      if (box->getItemText(i) == c.item) id = box->getItemId(i);
    Choose(c.combo, id);
    const int stored = juce::String(c.combo) == "Tuning_id_input" ? p->tuning->id_input : p->tuning->id_output;
    EXPECT_EQ(stored, c.stored);
  }
  // Set again by hand, so that the reopening is tested on known values whatever the loop has left.
  p->tuning->id_input = 11;
  p->tuning->id_output = 0;
  Reopen();
  EXPECT_EQ(Find<juce::ComboBox>("Tuning_id_input")->getText(), "all");
  EXPECT_EQ(Find<juce::ComboBox>("Tuning_id_output")->getText(), "1");
}

TEST_F(Composer_network_pages, NetworkSettingsAndAFailedConnection) {
  Deliver();  // the refresh the opening posted
  Type("Tuning_name_server_IP", "127.0.0.2");  // nothing listens there
  EXPECT_EQ(p->tuning->name_server_IP, "127.0.0.2");
  // Cleared first, so that the 1 found below comes from the click on the mute option.
  p->manager->changed = 0;
  Click("Tuning_opt_mute_EC");
  EXPECT_EQ(p->tuning->opt_mute_EC, 0);
  EXPECT_EQ(p->manager->changed, 1);
  testing::internal::CaptureStdout();
  // With the link off the button must not even print its complaint, which the search for "We can
  // not send" confirms.
  Click("EC_send_name_button");  // the link is off: nothing
  Click("Tuning_opt_external_connect");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("We can not send"), std::string::npos);
  EXPECT_NE(out.find("EC not connected, error."), std::string::npos);
  // A failed connection takes the option back: the model returns to 0, the toggle is off again and
  // both id combos are disabled.
  EXPECT_EQ(p->tuning->opt_external_connect, 0);
  EXPECT_FALSE(Find<juce::Button>("Tuning_opt_external_connect")->getToggleState());
  EXPECT_FALSE(Find<juce::ComboBox>("Tuning_id_input")->isEnabled());
  EXPECT_FALSE(Find<juce::ComboBox>("Tuning_id_output")->isEnabled());
}

TEST_F(Composer_network_pages, TheShowButtonsOpenAndCloseTheirWindows) {
  const struct {
    const char* button;
    // A pointer to a member of the hub, so one loop serves both windows. Its type must match the
    // member's declaration exactly, because a pointer to a member of a derived component type does
    // not convert to this one.
    juce::Component* Com::*window;
    const char* shown;
    const char* closed;
  } cases[] = {{"Show_Markov_Draw_plugins_button", &Com::Markov_Draw_plugins, "Close plugins", "Show plugins"},
               {"Show_Tuning_s_EC_button", &Com::Tuning_s_EC, "Close users", "Show users"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The first click opens the window, sets the hub's pointer and changes the button's text; the
    // second undoes all three.
    Click(c.button);
    EXPECT_NE(hub().*c.window, nullptr);
    EXPECT_EQ(Find<juce::Button>(c.button)->getButtonText(), c.shown);
    Click(c.button);
    EXPECT_EQ(hub().*c.window, nullptr);
    EXPECT_EQ(Find<juce::Button>(c.button)->getButtonText(), c.closed);
  }
}

TEST_F(Composer_network_pages, PicturesOfBothPages) {
  // The model's access code is made equal to the text typed next, before the developers' tab is
  // asked for.
  p->tuning->access_code = "abc";
  Type("Manager_password", "abc");
  // The names go from the outer tab to the one nested in it.
  Show_tabs({"8 For developpers", "4 Markov automate"});
  Picture("page_47_markov");
  Show_tabs({"5 Network"});
  Picture("page_48_network");
}

}  // namespace
