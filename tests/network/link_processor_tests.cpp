// Two DovoZO instances in one process, each with a hub, linked through the test relay on the plug-in's
// port: connect and disconnect as the link switch does them, notes and names from one to the other, the
// failures the switch reports, and an instance destroyed while linked.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "gui/com.h"
#include "network/link.h"
#include "network/lvnet.h"
#include "network/records.h"
#include "processor/manager.h"
#include "processor/notes_fixture.h"
#include "relay.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the link showed on each hub.
struct Shown {
  int link_switch = -1;
  int ids_enabled = -1;
  std::string users;
};
std::map<const Com*, Shown> shown;
const link_hub_ops recording_hub = {
    [](Com* c, int on) { shown[c].link_switch = on; },
    [](Com* c, bool enable) { shown[c].ids_enabled = enable ? 1 : 0; },
    [](Com* c, const std::string& text) { shown[c].users = text; },
};

struct Instance {
  std::unique_ptr<Processor> p = std::make_unique<Processor>();
  std::unique_ptr<Com> hub = std::make_unique<Com>(nullptr, p->tuning, p->lattice, p->manager, p->pitch, p->tunplot,
                                                   p->netplot, p->markov, p->musician, p->edsyn, p->midi, p->dynsyn);
  Instance() {
    hub->Stop_heartbeat();  // a test runs the link's ticks itself
    p->prepareToPlay(48000, 64);
    link_hub = &recording_hub;  // in place of the table the hub installs
  }
  ~Instance() { Destroy(); }
  void Destroy() {
    hub.reset();  // the editor closes first, as a host does it
    p.reset();
  }
  // The link switch's click: the state into the setting, then the setting applied.
  void Switch(int on) {
    p->tuning->opt_external_connect = on;
    p->tuning->af_opt_external_connect();
  }
  Shown& On_hub() { return shown[hub.get()]; }
};

bool Has_note_on(const Messages& out) {
  for (const Bytes& m : out)
    if (m.size() == 3 && (m[0] & 0xF0) == 0x90 && m[2] > 0) return true;
  return false;
}
bool Has_note_off(const Messages& out) {
  for (const Bytes& m : out)
    if (m.size() == 3 && ((m[0] & 0xF0) == 0x80 || ((m[0] & 0xF0) == 0x90 && m[2] == 0))) return true;
  return false;
}

// Blocks of `p` until `found` holds for one's output, at most 2 s.
template <class F>
bool Block_until(Processor& p, F found) {
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(2)) {
    if (found(block(p, {}))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

template <class F>
bool Eventually(F done) {
  const auto start = Clock::now();
  while (!done() && Clock::now() - start < std::chrono::seconds(2)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return done();
}

struct Link_test : Instance_test {
  void SetUp() override {
    Instance_test::SetUp();
    shown.clear();
  }
  void TearDown() override { link_hub = &link_hub_plugin; }  // the table the plug-in installs
};

}  // namespace

TEST_F(Link_test, NotesAndNamesTravelFromOneInstanceToTheOther) {
  Relay relay(55555);
  ASSERT_EQ(relay.port, 55555);
  Instance a, b;
  a.p->tuning->id_output = 0;  // shown as 1
  b.p->tuning->id_input = 0;   // takes musician 1 only
  b.p->tuning->id_output = 1;
  b.p->tuning->opt_mute_EC = 0;
  b.p->manager->Data_manager_to_processor();
  testing::internal::CaptureStdout();
  a.Switch(1);
  b.Switch(1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("EC connected."), std::string::npos);
  EXPECT_EQ(a.On_hub().ids_enabled, 1);
  ASSERT_TRUE(Eventually([&] { return relay.clients == 2; }));

  block(*a.p, {{0x90, 60, 100}});
  EXPECT_TRUE(Block_until(*b.p, Has_note_on)) << "A's note sounds from B's block";
  block(*a.p, {{0x80, 60, 0}});
  EXPECT_TRUE(Block_until(*b.p, Has_note_off)) << "and so does its note-off";

  testing::internal::CaptureStdout();
  a.p->tuning->EC_tick(40);  // A announces itself
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard<std::mutex> lock(b.p->tuning->mtx_EC_names);
    return !b.p->tuning->L_EC_names.empty();
  }));
  b.p->tuning->EC_tick(40);
  testing::internal::GetCapturedStdout();
  const std::string users = b.p->tuning->s_EC;
  EXPECT_NE(users.find(juce::SystemStats::getLogonName().toStdString() + ", temperament "), std::string::npos) << users;
  EXPECT_NE(users.find(", id_in:all, id_out:1, system="), std::string::npos) << users;
  EXPECT_EQ(b.On_hub().users, users);

  // The destructor of a linked instance stops its link; the other goes on.
  const auto start = Clock::now();
  a.Destroy();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  EXPECT_TRUE(Eventually([&] { return relay.clients == 1; }));
  EXPECT_NE(b.p->tuning->EC_x.load(), nullptr);
}

TEST_F(Link_test, TheNameShowsTheIdsOneBased) {
  Relay relay(55555);
  Instance a, b;
  b.p->tuning->id_input = 11;
  b.p->tuning->id_output = 9;
  a.Switch(1);
  b.Switch(1);
  ASSERT_TRUE(Eventually([&] { return relay.clients == 2; }));
  const std::pair<std::pair<int, int>, const char*> cases[] = {
      {{11, 10}, ", id_in:all, id_out:none, "}, {{3, 0}, ", id_in:4, id_out:1, "}, {{10, 9}, ", id_in:none, id_out:10, "}};
  for (const auto& c : cases) {
    a.p->tuning->id_input = c.first.first;
    a.p->tuning->id_output = c.first.second;
    a.p->tuning->EC_send_name();
    EXPECT_TRUE(Eventually([&] {
      std::lock_guard<std::mutex> lock(b.p->tuning->mtx_EC_names);
      for (const auto& e : b.p->tuning->L_EC_names)
        if (e.first.find(c.second) != std::string::npos) return true;
      return false;
    })) << c.second;
  }
}

TEST_F(Link_test, NoServerSwitchesTheLinkBackOff) {
  Instance a;
  link_hub = &link_hub_plugin;  // the hub's own table, on controls as the link page makes them
  juce::ToggleButton link_switch;
  juce::ComboBox id_input, id_output;
  a.hub->Tuning_opt_external_connect = &link_switch;
  a.hub->Tuning_id_input = &id_input;
  a.hub->Tuning_id_output = &id_output;
  link_switch.setToggleState(true, juce::dontSendNotification);
  testing::internal::CaptureStdout();
  a.Switch(1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("EC not connected, error."), std::string::npos);
  EXPECT_EQ(a.p->tuning->opt_external_connect.load(), 0);
  EXPECT_FALSE(link_switch.getToggleState());
  EXPECT_FALSE(id_input.isEnabled());
  EXPECT_FALSE(id_output.isEnabled());
  EXPECT_EQ(a.p->tuning->EC_x.load(), nullptr);
  a.hub->Tuning_opt_external_connect = nullptr;
  a.hub->Tuning_id_input = a.hub->Tuning_id_output = nullptr;
}

TEST_F(Link_test, WithoutAHubNothingConnects) {
  Relay relay(55555);
  Processor p;
  p.tuning->opt_external_connect = 1;
  p.tuning->af_opt_external_connect();
  EXPECT_EQ(p.tuning->EC_x.load(), nullptr);
}

TEST_F(Link_test, ALostLinkIsReportedAndSwitchedOffOnTheNextTick) {
  auto relay = std::make_unique<Relay>(55555);
  Instance a;
  a.Switch(1);
  ASSERT_NE(a.p->tuning->EC_x.load(), nullptr);
  testing::internal::CaptureStdout();
  a.Switch(1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(" but connection already exists? Close it before."),
            std::string::npos);
  relay.reset();  // the server goes away
  ASSERT_TRUE(Eventually([&] { return lvnet_dead(a.p->tuning->EC_x.load()) != 0; }));
  testing::internal::CaptureStdout();
  a.p->tuning->EC_tick(1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("EC connection lost."), std::string::npos);
  EXPECT_EQ(a.p->tuning->EC_x.load(), nullptr);
  EXPECT_EQ(a.p->tuning->EC_thread_sender, nullptr);
  EXPECT_EQ(a.p->tuning->opt_external_connect.load(), 0);
  EXPECT_EQ(a.On_hub().link_switch, 0);
  EXPECT_EQ(a.On_hub().ids_enabled, 0);
}

TEST_F(Link_test, ManyQuickSwitchesLeaveNothingBehind) {
  Relay relay(55555);
  Instance a;
  testing::internal::CaptureStdout();
  for (int i = 0; i < 200; ++i) {
    a.Switch(1);
    block(*a.p, {{0x90, 60, 100}});
    a.Switch(0);
    ASSERT_EQ(a.p->tuning->EC_x.load(), nullptr);
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(a.p->tuning->EC_thread_sender, nullptr);
  EXPECT_TRUE(Eventually([&] { return relay.clients == 0; }));
}

TEST_F(Link_test, APeerThatNeverReadsNeitherBlocksTheBlockNorTheSwitch) {
  const int listener = lvnet_listen(55555, true);
  ASSERT_GE(listener, 0);
  const int small = 1024;
  setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);  // the accepted socket inherits it
  Peer peer;
  Instance a;
  std::thread accept([&] { peer.Accept(listener); });
  a.Switch(1);
  accept.join();
  ASSERT_NE(a.p->tuning->EC_x.load(), nullptr);
  // Blocks go on while the sender is stuck, until the stalled write ends the link.
  Messages on, off;
  for (unsigned char k = 40; k < 80; ++k) {
    on.push_back({0x90, k, 100});
    off.push_back({0x80, k, 0});
  }
  const auto begin = Clock::now();
  int blocks = 0;
  while (!lvnet_dead(a.p->tuning->EC_x.load()) && Clock::now() - begin < std::chrono::seconds(8)) {
    block(*a.p, blocks++ % 2 ? off : on);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_TRUE(lvnet_dead(a.p->tuning->EC_x.load()));
  EXPECT_GT(blocks, 1000);
  {
    std::lock_guard<std::mutex> lock(a.p->mtx_L_bytes);
    EXPECT_LE(a.p->L_bytes.size(), 16384u);
  }
  const auto start = Clock::now();
  a.Switch(0);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
  close(listener);
}

TEST_F(Link_test, OnlyCompleteMessagesFromAHostileServerReachTheAudioSide) {
  const int listener = lvnet_listen(55555, true);
  ASSERT_GE(listener, 0);
  Peer server;
  Instance a;
  std::thread accept([&] { server.Accept(listener); });
  a.Switch(1);
  accept.join();
  server.Write(Frame(4, {0, 200, 0x90, 60, 100}));                        // len past the end
  server.Write(Frame(4, {0, 0, 0, 3, 0x10, 60, 100, 1, 2, 0xC3, 0x28}));  // len 0, bad status, bad UTF-8
  server.Write(Frame(4, {0, 3, 0x90, 61, 100, 0, 3, 0x80, 61, 0}));       // what may pass
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard<std::mutex> lock(a.p->tuning1->mtx_EC_in);
    return a.p->tuning1->EC_in.size() >= 2;
  }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  {
    std::lock_guard<std::mutex> lock(a.p->tuning1->mtx_EC_in);
    EXPECT_EQ(a.p->tuning1->EC_in, (Midi_list{{0x90, 61, 100}, {0x80, 61, 0}}));
  }
  {
    std::lock_guard<std::mutex> lock(a.p->tuning->mtx_EC_names);
    EXPECT_TRUE(a.p->tuning->L_EC_names.empty());
  }
  server.Write(Header(4, 4097));
  ASSERT_TRUE(Eventually([&] { return lvnet_dead(a.p->tuning->EC_x.load()) != 0; }));
  testing::internal::CaptureStdout();
  a.p->tuning->EC_tick(2);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("EC connection lost."), std::string::npos);
  close(listener);
}

TEST_F(Link_test, TheDroppedLineSaysWhatAndComesAtMostOnceASecond) {
  Instance a;
  std::vector<unsigned char> notes;  // 300 notes in one frame: more than the audio side's list holds
  for (int i = 0; i < 300; ++i) notes.insert(notes.end(), {0, 3, 0x90, static_cast<unsigned char>(i % 128), 100});
  auto line_after_flood = [&](int tick) {
    EC_Reception(a.p.get(), 3, notes.data(), notes.size());
    testing::internal::CaptureStdout();
    a.p->tuning->EC_tick(tick);
    return testing::internal::GetCapturedStdout();
  };
  EXPECT_EQ(line_after_flood(1), "EC: 44 received MIDI messages dropped (list full)\n");
  EXPECT_EQ(line_after_flood(2), "") << "a second line within the second";
  std::this_thread::sleep_for(std::chrono::milliseconds(1050));
  EXPECT_EQ(line_after_flood(3), "EC: 600 received MIDI messages dropped (list full)\n") << "both floods since";
}

namespace {
// A peer on the relay that writes raw frames: message i of its stream is a note-on of velocity
// 1 + (i / 2) % 127 for even i, that note's note-off for odd i.
struct Flooding_peer {
  int fd = lvnet_connect("127.0.0.1", "55555");
  long next = 0;
  ~Flooding_peer() {
    if (fd >= 0) close(fd);
  }
  void Send(int records) {
    std::vector<unsigned char> payload;
    for (int r = 0; r < records; ++r, ++next) {
      const unsigned char key = static_cast<unsigned char>(40 + (next / 2) % 40);
      const unsigned char vel = static_cast<unsigned char>(1 + (next / 2) % 127);
      payload.insert(payload.end(), {0, 3, static_cast<unsigned char>(next % 2 ? 0x80 : 0x90), key,
                                     static_cast<unsigned char>(next % 2 ? 0 : vel)});
    }
    const std::vector<unsigned char> frame = Frame(3, payload);
    ASSERT_EQ(write(fd, frame.data(), frame.size()), ssize_t(frame.size()));
  }
};

std::size_t Waiting(Processor& p) {
  std::lock_guard<std::mutex> lock(p.tuning1->mtx_EC_in);
  return p.tuning1->EC_in.size();
}

// Blocks until `count` received notes have been played: the note-ons' velocities in the order played, and
// the most notes one block played.
struct Played {
  std::vector<int> velocities;
  long notes = 0;
  int most_in_a_block = 0;
  int blocks = 0;
};
Played Play(Processor& p, long count) {
  Played r;
  while (r.notes < count && r.blocks < 2000) {
    int in_block = 0;
    for (const Bytes& m : block(p, {})) {
      if (m.size() != 3) continue;
      if ((m[0] & 0xF0) == 0x90 && m[2] > 0) r.velocities.push_back(m[2]);
      if ((m[0] & 0xF0) == 0x90 || (m[0] & 0xF0) == 0x80) ++in_block;
    }
    r.notes += in_block;
    r.most_in_a_block = std::max(r.most_in_a_block, in_block);
    ++r.blocks;
  }
  return r;
}
}  // namespace

TEST_F(Link_test, AFloodIsPlayedInOrderAFewDozenMessagesABlockAndNothingTakenIsLost) {
  Relay relay(55555);
  Instance a;
  a.p->tuning->opt_mute_EC = 0;
  a.p->manager->Data_manager_to_processor();
  a.Switch(1);
  ASSERT_TRUE(Eventually([&] { return relay.clients == 1; }));
  Flooding_peer peer;
  ASSERT_GE(peer.fd, 0);
  ASSERT_TRUE(Eventually([&] { return relay.clients == 2; }));

  // 250 messages waiting at once: spread over blocks, in the order sent.
  peer.Send(250);
  ASSERT_TRUE(Eventually([&] { return Waiting(*a.p) == 250; }));
  Played flood = Play(*a.p, 250);
  EXPECT_EQ(flood.notes, 250);
  EXPECT_LE(flood.most_in_a_block, 64);
  EXPECT_GE(flood.blocks, 4);
  std::vector<int> sent;
  for (int i = 0; i < 125; ++i) sent.push_back(1 + i % 127);
  EXPECT_EQ(flood.velocities, sent);

  // Three maximal frames (819 records of 5 bytes) at once: the receiver keeps what its list holds and
  // counts the rest; what it kept is all played, in order, while a new frame keeps coming in.
  const unsigned dropped_before = a.p->tuning->EC_dropped_midi;
  for (int f = 0; f < 3; ++f) peer.Send(819);
  ASSERT_TRUE(Eventually([&] { return Waiting(*a.p) + (a.p->tuning->EC_dropped_midi - dropped_before) == 3 * 819; }));
  const long kept = long(Waiting(*a.p));
  EXPECT_EQ(kept, long(EC_in_limit));
  Played burst = Play(*a.p, kept);
  EXPECT_EQ(burst.notes, kept);
  EXPECT_LE(burst.most_in_a_block, 64);
  EXPECT_LE(burst.blocks, 64);
  sent.clear();
  for (long i = 250; i < 250 + kept; i += 2) sent.push_back(int(1 + (i / 2) % 127));
  EXPECT_EQ(burst.velocities, sent);
  EXPECT_EQ(Waiting(*a.p), 0u);
  a.Switch(0);
}
