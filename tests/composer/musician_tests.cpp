// The player and the run: the messages of each event and when they leave, the routing grid, wake-ups
// that are never lost, start and stop, the end of a run when its instance goes, the page's actions.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "composer_fixture.h"

namespace composer_test {
namespace {

using Player = Composer_test;
using namespace std::chrono_literals;

TEST_F(Player, MessagesOfEachEventAtItsTime) {
  Fake_clock::now() = 5.0;  // the player's origin
  for (const Midi_event& e :
       {Event(1, 1.0, 64, 100, 2), Event(4, 1.5, 67, 300, 3), Event(2, 1.6, 0, 0), Event(5, 1.7, 0, 0),
        Event(6, 1.8, 0, 0), Event(8, 1.9, 0, 0, 4), Event(1, 2.0, 64, 0, 2), Event(4, 2.5, 67, 0, 3),
        Event(1, 3.0, 70, 0, 5),  // the end of a note never started is not sent
        Event(1, 3.1, 128, 90), Event(1, 3.2, -1, 90), Event(1, 3.3, 60, 90, 16), Event(1, 3.4, 60, 0, 16)})
    markov->liste_event_midi.push_back(e);
  testing::internal::CaptureStdout();
  Play_all();
  const std::string out = testing::internal::GetCapturedStdout();
  const std::vector<Arrival> expected = {
      {6.0, 0, {0x92, 64, 100}}, {6.0, 0, {0xB2, 2, 100}}, {6.5, 0, {0x93, 67, 127}}, {6.5, 0, {0xB3, 2, 127}},
      {6.9, 0, {0xB4, 3, 0}},    {7.0, 0, {0x82, 64, 127}}, {7.0, 0, {0xB2, 2, 0}},   {7.5, 0, {0x83, 67, 127}},
      {7.5, 0, {0xB3, 2, 0}}};
  const auto& got = Fake_instances::arrivals();
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_DOUBLE_EQ(got[k].t, expected[k].t) << k;
    EXPECT_EQ(got[k].message, expected[k].message) << k;
  }
  EXPECT_NE(out.find("note refused, channel 0 key 128"), std::string::npos);
  EXPECT_NE(out.find("note refused, channel 0 key -1"), std::string::npos);
  EXPECT_NE(out.find("note refused, channel 16 key 60"), std::string::npos);
  EXPECT_EQ(markov->etat_composer, 0);
}

TEST_F(Player, RoutingGrid) {
  Add_instances(1);  // two instances
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> cells;  // (instance, graph) turned on besides the diagonal
    int graph;
    std::vector<int> instances;  // receiving, in order
  };
  const Case cases[] = {
      {"graph 0, default", {}, 0, {0}},
      {"graph 1, default", {}, 1, {1}},
      {"graph 2: no third instance", {}, 2, {}},
      {"graph 9: outside the grid", {}, 9, {}},
      {"graph 0 to both", {{1, 0}}, 0, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto [i, g] : c.cells) markov->grid_plugins[std::size_t(i)][std::size_t(g)] = 1;
    Fake_instances::arrivals().clear();
    markov->liste_event_midi = {Event(1, 0.0, 60, 80, 0, c.graph), Event(1, 1.0, 60, 0, 0, c.graph)};
    Play_all();
    std::vector<int> starts;
    for (const Arrival& a : Fake_instances::arrivals())
      if (a.message[0] == 0x90) starts.push_back(a.instance);
    EXPECT_EQ(starts, c.instances);
    for (auto [i, g] : c.cells) markov->grid_plugins[std::size_t(i)][std::size_t(g)] = i == g;
  }
}

// Runs the player on its own thread; false when it did not end within the time given.
bool Ends(std::future<void>& player, std::chrono::seconds limit = 10s) {
  return player.wait_for(limit) == std::future_status::ready;
}

TEST_F(Player, NotifyRacingTheWaitIsNeverLost) {
  testing::internal::CaptureStdout();
  for (int k = 0; k < 1000; ++k) {
    musician.L_midi.clear();
    markov->etat_composer = 1;
    markov->liste_event_midi = {Event(8, 0.0, 0, 0)};
    auto player = std::async(std::launch::async, [&] { musician.Loop_musician(); });
    for (bool played = false; !played; std::this_thread::yield()) {  // then the list is empty: Notify races the wait
      std::lock_guard<std::mutex> lock(musician.mtx_midi);
      played = !musician.L_midi.empty();
    }
    markov->Notify();
    ASSERT_TRUE(Ends(player)) << "a Notify was lost, at try " << k;
    ASSERT_EQ(markov->etat_composer, 0);
  }
  testing::internal::GetCapturedStdout();
}

// A run on the steady clock, through Start.
struct Run : Composer_test {
  void SetUp() override {
    Composer_test::SetUp();
    markov->clock = &markov_steady_clock;
    markov->Dt1 = 0.5;
  }
  bool Idle_within(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (markov->etat_composer != 0)
      if (std::chrono::steady_clock::now() > end) return false;
      else std::this_thread::sleep_for(5ms);
    return true;
  }
};

TEST_F(Run, StartStopAndAnotherInstance) {
  // After its first note the composer sleeps for ten minutes.
  Write(Composition_text(3600, {{0, {"s0 | n C5 | r 600 |"}, {"s0 s0 1"}}}));
  Musician other_musician;
  Markov other;
  other.musician = &other_musician;
  other.processor = reinterpret_cast<Processor*>(&other_musician);
  other_musician.markov = &other;
  testing::internal::CaptureStdout();
  markov->Start();
  EXPECT_EQ(markov->etat_composer, 1);
  EXPECT_EQ(Processor_for_Markov, markov->processor);
  other.Start();
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (Fake_instances::Count() < 2 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
  markov->Start();  // the note has started, the composer sleeps
  markov->Start();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" Processor "), std::string::npos);
  EXPECT_NE(out.find(" is already runing Markov. Stop it before."), std::string::npos);
  EXPECT_NE(out.find("markov. Asked to stop."), std::string::npos);
  EXPECT_NE(out.find("markov. Already asked to stop. Wait..."), std::string::npos);
  EXPECT_EQ(other.etat_composer, 0);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(Idle_within(10s));  // the composer's sleep ended on the stop
  EXPECT_EQ(Processor_for_Markov, nullptr);
  // A new start joins the last run's threads, then runs again.
  markov->Start();
  EXPECT_EQ(markov->etat_composer, 1);
  markov->Shutdown();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(markov->etat_composer, 0);
  EXPECT_EQ(Processor_for_Markov, nullptr);
}

TEST_F(Run, AFileWithoutGraphsStartsNothing) {
  Write("Duree= 10\nN= 0\n");
  testing::internal::CaptureStdout();
  markov->Start();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(markov->etat_composer, 0);
  EXPECT_EQ(Processor_for_Markov, nullptr);
  EXPECT_FALSE(markov->th_musician.joinable());
}

TEST_F(Run, ShutdownDuringALongRestEndsTheNotesAtOnce) {
  // Graph 0: a note of ten minutes; graph 1, after it in the same pass: a sustained note (no end), then a
  // rest of ten minutes. Both graphs play into the one instance.
  Write(Composition_text(3600, {{0, {"s0 | n C5 80 600 |"}, {"s0 s0 1"}},
                                {0, {"s0 | Sus 1 | n D5 80 | r 600 |"}, {"s0 s0 1"}}}));
  markov->grid_plugins[0][1] = 1;
  markov->date_decalage = 0.0;
  testing::internal::CaptureStdout();
  markov->Start();
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (Fake_instances::Count() < 4 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(5ms);
  markov->Shutdown();
  testing::internal::GetCapturedStdout();
  std::vector<Bytes> got;
  for (const Arrival& a : Fake_instances::arrivals()) got.push_back(a.message);
  const std::vector<Bytes> expected = {{0x90, 60, 80}, {0xB0, 2, 80}, {0x90, 62, 80}, {0xB0, 2, 80},
                                       {0x80, 60, 127}, {0xB0, 2, 0}, {0x80, 62, 127}, {0xB0, 2, 0}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(markov->etat_composer, 0);
  EXPECT_EQ(Processor_for_Markov, nullptr);
}

TEST_F(Run, AnEventQueuedAheadOfTheOneThePlayerSleepsOnIsPlayedAtItsTime) {
  // The player waits for a note's end ten minutes on; the composer then queues a start for now.
  markov->etat_composer = 1;
  markov->liste_event_midi = {Event(1, 600.0, 60, 0)};
  testing::internal::CaptureStdout();
  auto player = std::async(std::launch::async, [&] { musician.Loop_musician(); });
  std::this_thread::sleep_for(50ms);  // asleep on the end (were it not yet, the start simply comes first)
  Midi_event start = Event(1, 0.0, 62, 80);
  markov->Insert_dans_liste_avec_bon_ordre(start);
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (Fake_instances::Count() < 2 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(Fake_instances::Count(), 2u) << "the start waited behind the later end";
  markov->Shutdown();
  EXPECT_TRUE(Ends(player));
  testing::internal::GetCapturedStdout();
  {
    std::lock_guard<std::mutex> lock(markov->mtx_liste);
    EXPECT_TRUE(markov->liste_event_midi.empty() || markov->liste_event_midi.front().t == 600.0);
  }
}

struct Recorded_hub {
  static std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
  }
  static void Start_text(Com*, const char* text) { calls().push_back(text); }
  static void Sus(Com*, int on) { calls().push_back("sus " + std::to_string(on)); }
  static void File(Com*, const std::string& path) { calls().push_back("file " + path); }
};

TEST_F(Player, ControlsThroughTheHubTable) {
  const markov_hub_ops* saved = markov_hub;
  static const markov_hub_ops partial = {nullptr, Recorded_hub::Sus, nullptr};
  static const markov_hub_ops full = {Recorded_hub::Start_text, Recorded_hub::Sus, Recorded_hub::File};
  Recorded_hub::calls().clear();
  markov_hub = &full;
  markov->Show_controls();  // no editor: nothing
  markov->p_com = reinterpret_cast<Com*>(this);
  markov_hub = nullptr;
  markov->Show_controls();
  markov_hub = &partial;
  markov->Show_controls();
  markov_hub = &full;
  markov->etat_composer = 1;
  markov->opt_sus = 1;
  markov->Show_controls();
  markov->Set_file_name("/tmp/a b.markov");
  EXPECT_EQ(markov->nom_fichier_markov, "/tmp/a b.markov");
  EXPECT_EQ(Recorded_hub::calls(), (std::vector<std::string>{"sus 0", "Stop", "sus 1", "file /tmp/a b.markov"}));
  // The player's end and a Sus instruction ask for the refresh (posted by the plug-in).
  int posted = 0;
  markov->post_controls = [&] { ++posted; };
  Run("Sus 0");
  Play_all();
  EXPECT_EQ(posted, 2);
  markov_hub = saved;
}

TEST_F(Player, EditFileAndTestNote) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(Markov_editor_command("Linux", "--eval=(kill-emacs)"), (Args{"emacs", "--", "--eval=(kill-emacs)"}));
  EXPECT_EQ(Markov_editor_command("Linux", "/home/a b/-x.markov"), (Args{"emacs", "--", "/home/a b/-x.markov"}));
  EXPECT_EQ(Markov_editor_command("Linux", ""), (Args{"emacs"}));
  EXPECT_EQ(Markov_editor_command("Darwin", "-x"), (Args{"open", "-a", "TextEdit", "./-x"}));
  static Args launched;
  auto* saved = Markov_launch;
  Markov_launch = [](const Args& argv) {
    launched = argv;
    return true;
  };
  markov->nom_fichier_markov = "-a file; rm -rf ~";
  testing::internal::CaptureStdout();
  markov->Edit_file();
  markov->Test_note_on();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(launched, (Args{"emacs", "--", "-a file; rm -rf ~"}));
  EXPECT_NE(out.find("  getOperatingSystemName()=Linux"), std::string::npos);
  EXPECT_NE(out.find("Send note on key =60  ch=0 vol=100"), std::string::npos);
  Markov_launch = saved;
  // The real launcher starts a program without a shell and does not wait for it.
  EXPECT_TRUE(Markov_launch_detached({"true"}));
  EXPECT_FALSE(Markov_launch_detached({"/nonexistent/editor"}));
}

TEST_F(Player, GridClicks) {
  markov->canvas = {0, 0, 200, 100, -1, 6, -1, 6};
  markov->Record_click(100.2, 49.6);  // the centre: world 2.5, 2.5
  markov->Record_click(10, 10);       // ignored: a click waits for its paint
  EXPECT_EQ(markov->mouse_px, 100);
  EXPECT_EQ(markov->mouse_py, 50);
  EXPECT_DOUBLE_EQ(markov->mouse_x, 2.5);
  EXPECT_DOUBLE_EQ(markov->mouse_y, 2.5);
  int graph = -1;
  EXPECT_EQ(markov->Apply_click(&graph), 2);
  EXPECT_EQ(graph, 2);
  EXPECT_EQ(markov->grid_plugins[2][2], 0);  // toggled off
  EXPECT_EQ(markov->click_pending, 0);
  markov->Record_click(0, 100);  // world -1, -1: outside the grid, cleared all the same
  EXPECT_EQ(markov->Apply_click(), -1);
  EXPECT_EQ(markov->click_pending, 0);
  EXPECT_EQ(markov->Apply_click(), -1);  // nothing pending
}

}  // namespace
}  // namespace composer_test

namespace composer_test {
namespace {

TEST_F(Composer_test, TracesOfARunWithVerbose) {
  Write(Composition_text(3, {{0, {"s0 | n C5 | <n E5, N3 2> | Nn (1) | M3 2 | SetRef 60 60.5 | Midi 144 60 1 |"
                                  " ChangeNote | # note | ?t/2 1 | r 1 |"},
                              {"s0 s0 1"}}}));
  markov->verbose = 2;
  musician.verbose = 1;
  testing::internal::CaptureStdout();
  markov->Lecture_definition_markov();
  markov->etat_composer = 1;
  markov->Loop_composer();
  Play_all();
  const std::string out = testing::internal::GetCapturedStdout();
  for (const char* line : {"Lecture du graphe:1", " Canal =0", "Nbre de sommets n=1", "markov, fin de lecture",
                           "s0->s0 p=1", "Accord..", "Commentaire=# note", "Markov::Si_SetRef()",
                           "        C'est le  premier placement..", "         Liste avec ", "nouvelle position k=0",
                           "   musician: ###  Note on key=60  ch =0", "   musician: ### Note off key =60",
                           "   musician: ### Joue fraction  chan=0  key=67 a/b=3/2 vol=100",
                           "   musician: ###  Modulation  par da/db =3/2", "   musician: ###  ChangeChord",
                           "   musician: ###  STM SetRef key_ref =60, x_ref=60.5", " Fin de Musician::Loop_musician()"})
    EXPECT_NE(out.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace composer_test
