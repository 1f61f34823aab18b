// The forwarding server over real sockets on 127.0.0.1, on a thread and as the built lirvane-relay
// program: two link clients keep talking while clients that break the format, stall or never read are
// dropped one by one; the program's port option and its stop.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <thread>

#include "log_lines.h"
#include "received_frames.h"
#include "relay.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

Bytes Greeting() { return Bytes(lvnet_greeting, lvnet_greeting + 8); }
Bytes Then(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Two link clients of a server on `port`, each hearing what the other sends.
struct Two_clients {
  Log_lines log;
  Received ra, rb;
  lvnet_conn* a;
  lvnet_conn* b;
  explicit Two_clients(int port)
      : a(lvnet_init("127.0.0.1", std::to_string(port).c_str(), Received::Callback, &ra)),
        b(lvnet_init("127.0.0.1", std::to_string(port).c_str(), Received::Callback, &rb)) {}
  ~Two_clients() {
    for (lvnet_conn* c : {a, b})
      if (c) {
        lvnet_shutdown(c);
        lvnet_done(c);
      }
  }
  // A note from a to b and one from b to a, each `n`-th call another.
  bool Still_talking(int n) {
    const Bytes note = {0, 3, 0x90, static_cast<unsigned char>(40 + n), 100};
    return lvnet_send(a, 1, note.data(), note.size()) && rb.Got(1, note) &&
           lvnet_send(b, 2, note.data(), note.size()) && ra.Got(2, note);
  }
};

bool Eventually(const std::function<bool()>& done) {
  for (const auto start = Clock::now(); Clock::now() - start < std::chrono::seconds(3);
       std::this_thread::sleep_for(std::chrono::milliseconds(5)))
    if (done()) return true;
  return false;
}

// What a client sends that breaks the format: each is dropped on its own.
const std::pair<const char*, Bytes> bad_clients[] = {
    {"garbage instead of the greeting", {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '/', '1', '.', '1', '\r', '\n'}},
    {"a frame longer than 4096 bytes", Then(Greeting(), Header(0, 4097))},
    {"garbage after the greeting", Then(Greeting(), {0xDE, 0xAD, 0xBE, 0xEF, 0x13, 0x37, 0x00, 0xFF})},
    {"an id above 10", Then(Greeting(), Frame(11, {0, 3, 0x90, 60, 100}))},
    {"a record past its frame's end", Then(Greeting(), Frame(3, {0, 3, 0x90, 60, 100, 0, 9, 1}))},
};

}  // namespace

TEST(Relay, BadClientsAreDroppedWhileTheOthersKeepTalking) {
  Relay relay;
  Two_clients two(relay.port);
  ASSERT_TRUE(two.a && two.b);
  ASSERT_TRUE(Eventually([&] { return relay.clients == 2; }));
  int n = 0;
  for (const auto& c : bad_clients) {
    Peer bad;
    ASSERT_TRUE(bad.Connect(relay.port));
    bad.Write(c.second);
    EXPECT_TRUE(bad.Dropped(1000)) << c.first;
    EXPECT_TRUE(two.Still_talking(n++)) << "after " << c.first;
  }
  EXPECT_EQ(relay.refused.load(), 1);
  EXPECT_EQ(relay.server.dropped.load(), 4);
  EXPECT_EQ(relay.clients.load(), 2);

  // The longest frame passes whole, to the other client only.
  Bytes longest;
  for (int i = 0; i < 16; ++i) longest.insert(longest.end(), 256, static_cast<unsigned char>(i % 2 ? 1 : 0));
  for (std::size_t at = 0; at < longest.size(); at += 256) longest[at + 1] = 254;
  ASSERT_EQ(longest.size(), lvnet_frame_max);
  ASSERT_EQ(lvnet_send(two.a, 7, longest.data(), longest.size()), 1);
  EXPECT_TRUE(two.rb.Got(7, longest));
}

TEST(Relay, ClientsThatStallAreDroppedAfterTheStallTime) {
  Relay relay;
  Two_clients two(relay.port);
  ASSERT_TRUE(Eventually([&] { return relay.clients == 2; }));
  Peer silent, half;  // never greets; greets and leaves a frame unfinished
  ASSERT_TRUE(silent.Connect(relay.port));
  ASSERT_TRUE(half.Connect(relay.port));
  half.Write(Then(Greeting(), {3, 0, 5, 0, 0, 3}));
  const auto start = Clock::now();
  EXPECT_TRUE(two.Still_talking(0)) << "while they wait";
  EXPECT_TRUE(silent.Dropped(lvnet_stall_ms + 1500));
  EXPECT_TRUE(half.Dropped(1500));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(lvnet_stall_ms));
  EXPECT_TRUE(two.Still_talking(1));

  // A client that never reads what it is sent goes too, and the one that reads gets everything.
  Peer deaf;
  ASSERT_TRUE(deaf.Connect(relay.port, 4096));
  deaf.Write(Greeting());
  ASSERT_TRUE(Eventually([&] { return relay.clients == 3; }));
  const Bytes note = {0, 3, 0x90, 60, 100};
  Bytes many;
  while (many.size() + note.size() <= lvnet_frame_max) many.insert(many.end(), note.begin(), note.end());
  // Each frame waits for the reader to have it, so only the one that does not read falls behind.
  for (std::size_t i = 0; i < 100; ++i) {
    ASSERT_EQ(lvnet_send(two.a, 1, many.data(), many.size()), 1);
    ASSERT_TRUE(Eventually([&] {
      std::lock_guard<std::mutex> lock(two.rb.mtx);
      return two.rb.frames.size() == i + 3;
    }));
  }
  EXPECT_TRUE(Eventually([&] { return relay.clients == 2; }));
  EXPECT_EQ(relay.server.dropped.load(), 2);
  EXPECT_TRUE(two.Still_talking(2));
}

// The program as tools/install.sh installs it, on a port of its own.
TEST(Relay_program, LinksTwoClientsOnItsPortAndDropsTheBadOnes) {
  const int port = Free_port();
  Relay_program relay({"--port", std::to_string(port)});
  ASSERT_TRUE(relay.Logged("listening on port " + std::to_string(port))) << relay.log;
  Two_clients two(port);
  ASSERT_TRUE(two.a && two.b);
  ASSERT_TRUE(relay.Logged("(2 connected)")) << relay.log;
  EXPECT_TRUE(two.Still_talking(0));
  int n = 1;
  for (const auto& c : bad_clients) {
    Peer bad;
    ASSERT_TRUE(bad.Connect(port));
    bad.Write(c.second);
    EXPECT_TRUE(bad.Dropped(1000)) << c.first;
    EXPECT_TRUE(two.Still_talking(n++)) << "after " << c.first;
  }
  EXPECT_TRUE(relay.Logged("dropped: frame longer than 4096 bytes")) << relay.log;
  EXPECT_TRUE(relay.Logged("dropped: wrong greeting")) << relay.log;
  EXPECT_EQ(relay.Stop(), 0);
  EXPECT_TRUE(relay.Logged("stopped")) << relay.log;
}

TEST(Relay_program, RefusesWhatItCannotUse) {
  const int taken = lvnet_listen(0, false);
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--port"}, "--port needs a number"},
      {{"--port", "0"}, "the port is a number from 1 to 65535"},
      {{"--port", "70000"}, "the port is a number from 1 to 65535"},
      {{"--port", "12a"}, "the port is a number from 1 to 65535"},
      {{"--verbose"}, "unknown argument: --verbose"},
      {{"--port", std::to_string(lvnet_port_of(taken))}, "cannot listen on port"},
  };
  for (const auto& c : cases) {
    Relay_program relay(c.first);
    EXPECT_TRUE(relay.Logged(c.second)) << relay.log;
    EXPECT_NE(relay.Stop(), 0) << c.second;
  }
  close(taken);
}
