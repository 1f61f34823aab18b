// Two DovoZO instances with their editors, linked through the test relay, then through the built
// lirvane-relay program, by what a musician does on each network page: ids chosen, mute switched off, the
// link switched on; a note played into one sounds from the other, each users window lists the other, and
// clients that break the format are dropped while the two keep playing.
#include <chrono>
#include <thread>

#include <sys/socket.h>

#include "../gui/panel_harness.h"
#include "network/link.h"
#include "processor/manager.h"
#include "processor/notes_fixture.h"
#include "relay.h"
#include "tuning/tuning.h"

namespace {

using Clock = std::chrono::steady_clock;

// Asks `done` (which may have effects: a block played) until it holds, for at most 2 s.
template <class F>
bool Eventually(F done) {
  for (const auto start = Clock::now(); Clock::now() - start < std::chrono::seconds(2);
       std::this_thread::sleep_for(std::chrono::milliseconds(5)))
    if (done()) return true;
  return false;
}

// The second instance, with its editor as a host opens it; its heartbeat ticks when the test says.
struct Second {
  std::unique_ptr<Processor> p = std::make_unique<Processor>();
  std::unique_ptr<juce::AudioProcessorEditor> editor;
  Second() {
    p->prepareToPlay(Panel_test::rate, Panel_test::block);
    editor.reset(p->createEditor());
    p->p_com->Stop_heartbeat();
  }
  ~Second() {
    editor.reset();
    p.reset();
  }
  template <class T>
  T* Find(const char* id) {
    return dynamic_cast<T*>(Panel_test::Find_in_hub(*p->p_com, id));
  }
};

struct Linked_editors : Panel_test {};

int Item_id(juce::ComboBox& box, const char* text) {
  for (int i = 0; i < box.getNumItems(); ++i)
    if (box.getItemText(i) == text) return box.getItemId(i);
  return 0;
}

bool Has(const Messages& out, int kind) {
  for (const Bytes& m : out)
    if (m.size() == 3 && (m[0] & 0xF0) == kind && (kind != 0x90 || m[2] > 0)) return true;
  return false;
}

TEST_F(Linked_editors, ANoteAndANameGoFromOnePageToTheOther) {
  Relay relay(55555);
  ASSERT_EQ(relay.port, 55555);
  Second b;
  Deliver();  // both editors' first refreshes
  // A sends as musician 2; B listens to musician 2 only and plays what it hears.
  Choose("Tuning_id_output", Item_id(*Find<juce::ComboBox>("Tuning_id_output"), "2"));
  auto* b_in = b.Find<juce::ComboBox>("Tuning_id_input");
  b_in->setSelectedId(Item_id(*b_in, "2"), juce::sendNotificationAsync);
  b.Find<juce::Button>("Tuning_opt_mute_EC")->triggerClick();
  Deliver();
  EXPECT_EQ(p->tuning->id_output, 1);
  EXPECT_EQ(b.p->tuning->id_input, 1);
  EXPECT_EQ(b.p->tuning->opt_mute_EC, 0);
  b.p->p_com->timerCallback(0);  // the tick that brings the mute to B's audio side
  EXPECT_EQ(b.p->tuning1->opt_mute_EC, 0);

  testing::internal::CaptureStdout();
  Click("Tuning_opt_external_connect");
  b.Find<juce::Button>("Tuning_opt_external_connect")->triggerClick();
  Deliver();
  testing::internal::GetCapturedStdout();
  for (Com* hub : {&hub(), b.p->p_com}) {
    EXPECT_TRUE(dynamic_cast<juce::Button*>(Find_in_hub(*hub, "Tuning_opt_external_connect"))->getToggleState());
    EXPECT_TRUE(Find_in_hub(*hub, "Tuning_id_input")->isEnabled());
  }
  ASSERT_TRUE(Eventually([&] { return relay.clients == 2; }));

  Block({{0x90, 60, 100}});
  EXPECT_TRUE(Eventually([&] { return Has(::block(*b.p, {}), 0x90); })) << "A's note sounds from B";
  Block({{0x80, 60, 0}});
  EXPECT_TRUE(Eventually([&] { return Has(::block(*b.p, {}), 0x80); })) << "and so does its end";

  testing::internal::CaptureStdout();
  Click("EC_send_name_button");
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard<std::mutex> lock(b.p->tuning->mtx_EC_names);
    return !b.p->tuning->L_EC_names.empty();
  }));
  for (int i = 0; i < 40; ++i) b.p->p_com->timerCallback(0);  // B's users text, rebuilt every 40th tick
  testing::internal::GetCapturedStdout();
  EXPECT_NE(b.p->tuning->s_EC.find(", id_in:all, id_out:2, system="), std::string::npos) << b.p->tuning->s_EC;

  p->tuning->access_code = "abc";
  Type("Manager_password", "abc");
  Show_tabs({"8 For developpers", "5 Network"});
  Picture("page_48_linked");
}

// Each page worked as a musician does: its own id, mute off, the link on.
void Join(Com& hub, const char* id_output) {
  auto* out = dynamic_cast<juce::ComboBox*>(Panel_test::Find_in_hub(hub, "Tuning_id_output"));
  out->setSelectedId(Item_id(*out, id_output), juce::sendNotificationAsync);
  dynamic_cast<juce::Button*>(Panel_test::Find_in_hub(hub, "Tuning_opt_mute_EC"))->triggerClick();
  dynamic_cast<juce::Button*>(Panel_test::Find_in_hub(hub, "Tuning_opt_external_connect"))->triggerClick();
  dynamic_cast<juce::Button*>(Panel_test::Find_in_hub(hub, "Show_Tuning_s_EC_button"))->triggerClick();
}

std::string Users(Com& hub) { return hub.doc_Tuning_s_EC.getAllContent().toStdString(); }

TEST_F(Linked_editors, TwoPlayersThroughTheRelayProgram) {
  Relay_program relay({});  // its default port, the plug-in's
  ASSERT_TRUE(relay.Logged("listening on port 55555")) << relay.log;
  Second b;
  Deliver();
  testing::internal::CaptureStdout();
  Join(hub(), "2");
  Join(*b.p->p_com, "1");
  Deliver();
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(relay.Logged("(2 connected)")) << relay.log;
  Tick();
  b.p->p_com->timerCallback(0);  // the mutes reach the audio sides
  ASSERT_NE(hub().Tuning_s_EC, nullptr);
  ASSERT_NE(b.p->p_com->Tuning_s_EC, nullptr);

  auto note_from_a = [&](unsigned char key) {
    Block({{0x90, key, 100}});
    const bool heard = Eventually([&] { return Has(::block(*b.p, {}), 0x90); });
    Block({{0x80, key, 0}});
    return heard && Eventually([&] { return Has(::block(*b.p, {}), 0x80); });
  };
  EXPECT_TRUE(note_from_a(60)) << "A's note sounds from B";
  ::block(*b.p, {{0x90, 64, 100}});
  EXPECT_TRUE(Eventually([&] { return Has(Block(), 0x90); })) << "B's note sounds from A";

  // Every 40th tick each announces itself and shows whom it heard: each window lists the other.
  testing::internal::CaptureStdout();
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 40; ++i) {
      Tick();
      b.p->p_com->timerCallback(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  testing::internal::GetCapturedStdout();
  EXPECT_NE(Users(*b.p->p_com).find(", id_in:all, id_out:2, system="), std::string::npos) << Users(*b.p->p_com);
  EXPECT_NE(Users(hub()).find(", id_in:all, id_out:1, system="), std::string::npos) << Users(hub());
  EXPECT_EQ(Users(hub()).find("id_out:2"), std::string::npos) << "the relay sends no one their own frames";
  Deliver();  // the window's editor takes the new text
  const juce::Image users = b.p->p_com->Tuning_s_EC->createComponentSnapshot(b.p->p_com->Tuning_s_EC->getLocalBounds());
  const juce::File file = juce::File(LIRVANE_GUI_OUT).getChildFile("window_users_linked.png");
  file.deleteFile();
  juce::FileOutputStream png(file);
  EXPECT_TRUE(png.openedOk() && juce::PNGImageFormat().writeImageToStream(users, png));

  // Garbage and a frame longer than 4096 bytes: each such client goes, the two play on.
  std::vector<unsigned char> too_long(lvnet_greeting, lvnet_greeting + 8);
  for (unsigned char c : Header(0, 4097)) too_long.push_back(c);
  const std::vector<std::vector<unsigned char>> bad = {
      {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '/', '1', '.', '1', '\r', '\n'}, too_long};
  unsigned char key = 62;
  for (const auto& bytes : bad) {
    Peer client;
    ASSERT_TRUE(client.Connect(55555));
    client.Write(bytes);
    EXPECT_TRUE(client.Dropped(1000));
    EXPECT_TRUE(note_from_a(key++)) << "after a client was dropped";
  }
  EXPECT_TRUE(relay.Logged("dropped: frame longer than 4096 bytes")) << relay.log;
  EXPECT_TRUE(relay.Logged("dropped: wrong greeting")) << relay.log;
}

}  // namespace
