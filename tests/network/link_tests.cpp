// The link module over real sockets on 127.0.0.1: greeting and frames both ways, hostile peers (oversize,
// half frames, closes and resets mid-frame, a peer that never reads), failed connects, the sender loop
// and the test relay. Every wait is bounded.
#include <gtest/gtest.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <condition_variable>
#include <thread>

#include "log_lines.h"
#include "network/records.h"
#include "network/sender.h"
#include "received_frames.h"
#include "relay.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

long Ms_since(Clock::time_point t) {
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// The flag is read once more after the loop, so a death during the last 5 ms sleep still counts.
bool Wait_dead(const lvnet_conn* c, int ms) {
  const auto start = Clock::now();
  while (!lvnet_dead(c) && Ms_since(start) < ms) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return lvnet_dead(c) != 0;
}

// A connection of the module to a scripted peer.
struct Linked : testing::Test {
  Log_lines log;
  // Port 0 leaves the choice to the kernel; SetUp reads the chosen port back, so test runs do not
  // collide on a fixed number.
  int listener = lvnet_listen(0, true);
  Peer peer;
  // The receiver calls back with this object's address, so the connection has to be finished
  // before the fixture's members go; TearDown sees to that.
  Received received;
  lvnet_conn* c = nullptr;
  void SetUp() override {
    ASSERT_GE(listener, 0);
    // A small receive window on the peer: large frames leave in short writes, a peer that stops reading
    // stalls the writer soon.
    const int window = 4096;
    // Set on the listener because accepted sockets inherit it and TCP settles the window scale in
    // the handshake; after accept it would come too late.
    setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    std::string greeting;
    // Connecting and accepting have to overlap, hence the thread. Accept also takes the eight
    // greeting bytes off the stream, so a later peer.Frames starts on a frame header. After the
    // join, greeting and peer.fd can be read without a lock.
    std::thread accept([&] { peer.Accept(listener, &greeting); });
    c = lvnet_init("127.0.0.1", std::to_string(lvnet_port_of(listener)).c_str(), Received::Callback, &received);
    accept.join();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(greeting, std::string(lvnet_greeting, 8));
    ASSERT_TRUE(log.Has("lvnet_connect: connected"));
  }
  // The owner's disconnect; returns how long it took.
  long Disconnect() {
    const auto start = Clock::now();
    // Shutdown goes first because it wakes whatever waits on the socket; lvnet_done then waits for
    // the thread to finish. Clearing c keeps TearDown from disconnecting a second time.
    lvnet_shutdown(c);
    lvnet_done(c);
    c = nullptr;
    return Ms_since(start);
  }
  void TearDown() override {
    if (c) Disconnect();
    close(listener);
  }
};

}  // namespace

TEST_F(Linked, FramesArriveWholeFromOneBytePieces) {
  const int one = 1;
  // Without TCP_NODELAY the kernel may gather the single bytes into larger segments, and the
  // receiver would not have to piece headers and payloads together.
  setsockopt(peer.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // A frame is a four-byte header, id then payload length, each low byte first. This one is 3 0 5
  // 0 and five payload bytes; with the second frame the stream is 18 bytes, sent in 18 writes.
  Bytes stream = Frame(3, {1, 3, 'a', 'b', 'c'});
  const Bytes second = Frame(4, {0, 3, 0x90, 60, 100});
  stream.insert(stream.end(), second.begin(), second.end());
  for (unsigned char b : stream) {
    peer.Write({b});
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // No third frame is sent, so the callback leaves the list alone while it is compared without the
  // lock.
  ASSERT_TRUE(received.Wait(2));
  EXPECT_EQ(received.frames[0], (std::pair<int, Bytes>{3, {1, 3, 'a', 'b', 'c'}}));
  EXPECT_EQ(received.frames[1], (std::pair<int, Bytes>{4, {0, 3, 0x90, 60, 100}}));

  const Bytes payload = {0, 3, 0x80, 60, 0};
  EXPECT_EQ(lvnet_send(c, 7, payload.data(), payload.size()), 1);
  EXPECT_EQ(peer.Frames(1, 2000), (std::vector<std::pair<int, Bytes>>{{7, payload}}));
  EXPECT_LT(Disconnect(), 250);
  EXPECT_TRUE(log.Has("lvnet_done: "));
  EXPECT_TRUE(log.Has(": waiting for thread to finish"));
}

TEST_F(Linked, OversizeHeaderEndsTheLinkAndTheLimitPasses) {
  peer.Write(Frame(1, Bytes(4096, 5)));
  ASSERT_TRUE(received.Wait(1));
  // Only the header is sent. The link has to end on the announced length alone, without waiting
  // for a payload that never comes; the frame of exactly 4096 bytes before it was delivered.
  peer.Write(Header(1, 4097));
  ASSERT_TRUE(Wait_dead(c, 2000));
  EXPECT_TRUE(log.Has("lvnet_recv: 4097: payload too large"));
  EXPECT_EQ(received.frames.size(), 1u);
  EXPECT_EQ(received.frames[0].second.size(), 4096u);
}

TEST_F(Linked, HalfAFrameThenSilenceIsDeadAfterTheStallTime) {
  const Bytes f = Frame(1, Bytes(100, 1));
  // 50 of 104 bytes: the header and 46 of the 100 payload bytes.
  peer.Write(Bytes(f.begin(), f.begin() + 50));
  const auto start = Clock::now();
  ASSERT_TRUE(Wait_dead(c, 4000));
  // The clock here starts after the write, perhaps later than the receiver's own, so 100 ms of
  // slack is allowed.
  EXPECT_GE(Ms_since(start), lvnet_stall_ms - 100);
  EXPECT_TRUE(log.Has("lvnet_main: frame unfinished"));
  EXPECT_TRUE(received.frames.empty());
}

TEST_F(Linked, DisconnectInsideAHalfFrameReturnsAtOnce) {
  const Bytes f = Frame(1, Bytes(100, 1));
  peer.Write(Bytes(f.begin(), f.begin() + 50));
  // Gives the receiver time to take the first half and wait for the rest; otherwise the disconnect
  // could fall before the frame has begun.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_LT(Disconnect(), 250);
  EXPECT_FALSE(log.Has("connection closed")) << "a stop is not a failure";
}

TEST_F(Linked, CloseMidFrameDeliversNothingAndLaterSendsHarmNothing) {
  const Bytes f = Frame(1, Bytes(100, 1));
  peer.Write(Bytes(f.begin(), f.begin() + 60));
  close(peer.fd);
  // Keeps Peer's destructor from closing the number again, which by then may belong to another
  // descriptor.
  peer.fd = -1;
  ASSERT_TRUE(Wait_dead(c, 2000));
  EXPECT_TRUE(log.Has("lvnet_readseg: read: connection closed"));
  EXPECT_TRUE(received.frames.empty());
  const Bytes payload = {0, 1, 0xF8};
  EXPECT_EQ(lvnet_send(c, 0, payload.data(), payload.size()), 0);
  // A failure marks the connection dead but keeps the descriptor. Closed early, its number could
  // be given to another socket while a thread of this connection still used it.
  EXPECT_GE(c->fd.load(), 0) << "only the owner closes the socket";
}

TEST_F(Linked, WritesToAClosedPeerRaiseNoSignal) {
  close(peer.fd);
  peer.fd = -1;
  const Bytes payload(1000, 1);
  // The first sends can succeed although the peer has gone, as the kernel accepts the bytes before
  // the reset comes back. So the loop sends until one fails, at most 100 times.
  for (int i = 0; i < 100 && lvnet_send(c, 0, payload.data(), payload.size()) == 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(Wait_dead(c, 2000)) << "the process is still here: no SIGPIPE";
}

TEST_F(Linked, AResetEndsTheReceiverWithoutSpinning) {
  // Two of the four header bytes, so the reset strikes inside a header.
  peer.Write(Bytes{1, 0});
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  peer.Reset();
  ASSERT_TRUE(Wait_dead(c, 2000));
  // The receiver has left rather than polling the dead socket: the process uses next to no time.
  const auto cpu = [] {
    // This clock adds up the time of all the process's threads. A receiver spinning through the
    // 300 ms sleep would show up as roughly 300 ms, far above the 60 allowed.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
  };
  const double before = cpu();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LT(cpu() - before, 60.0);
  EXPECT_TRUE(log.Has("lvnet_readseg: read: "));
}

TEST_F(Linked, APeerThatNeverReadsStallsTheWriterBoundedly) {
  // Each send is 4004 bytes with its header. The first ones vanish into the socket buffers; once
  // those are full, a send has to wait for the peer and finally gives up, which ends the loop.
  const Bytes payload(4000, 1);
  const auto start = Clock::now();
  int sent = 0;
  while (lvnet_send(c, 0, payload.data(), payload.size()) == 1 && Ms_since(start) < 20000) ++sent;
  EXPECT_GT(sent, 0);
  EXPECT_TRUE(lvnet_dead(c));
  EXPECT_TRUE(log.Has("lvnet_send: writev: "));
  EXPECT_LT(Ms_since(start), 20000);
}

TEST_F(Linked, DisconnectWakesAWriterStalledOnThePeer) {
  std::atomic<bool> done{false};
  std::thread writer([&] {
    const Bytes payload(4000, 1);
    // The loop ends only when a send fails, so the join below would hang if the shutdown did not
    // reach the writer.
    while (lvnet_send(c, 0, payload.data(), payload.size()) == 1) {
    }
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the socket's buffers fill meanwhile
  const auto start = Clock::now();
  // Shutdown only: the writer still uses c, so lvnet_done has to wait until after the join.
  // TearDown calls it, after a second shutdown.
  lvnet_shutdown(c);
  writer.join();
  EXPECT_LT(Ms_since(start), 250);
  EXPECT_TRUE(done);
  EXPECT_FALSE(log.Has("lvnet_send: writev")) << "a stop is not a failure";
}

TEST(Link, ConnectFailuresAreReportedNotHung) {
  Log_lines log;
  // Opening and closing a listener yields a port that was free a moment ago; loopback refuses a
  // connection there at once.
  const int probe = lvnet_listen(0, true);
  const std::string closed = std::to_string(lvnet_port_of(probe));
  close(probe);  // nobody listens there now
  EXPECT_EQ(lvnet_init("127.0.0.1", closed.c_str(), nullptr, nullptr), nullptr);
  EXPECT_TRUE(log.Has("lvnet_connect: connect: "));
  EXPECT_TRUE(log.Has("lvnet_connect: failed to connect"));

  // A listener that never accepts, its backlog filled by clients that wait.
  const int full = lvnet_listen(0, true, 0);
  const std::string port = std::to_string(lvnet_port_of(full));
  std::vector<int> waiting;
  for (int i = 0; i < 8; ++i) {
    // Non-blocking, so connect returns immediately even when the queue is full and the handshake
    // cannot complete.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(std::uint16_t(lvnet_port_of(full)));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    waiting.push_back(fd);
  }
  const auto start = Clock::now();
  // Either outcome is accepted; what is tested is that the call returns within the stall time plus
  // a second.
  const int fd = lvnet_connect("127.0.0.1", port.c_str());
  const long took = Ms_since(start);
  if (fd >= 0) close(fd);  // the kernel may still have completed it; then the greeting went out
  EXPECT_LT(took, lvnet_stall_ms + 1000);
  for (int w : waiting) close(w);
  close(full);
}

TEST(Link, RelayForwardsFramesToTheOthersOnly) {
  Log_lines log;
  Relay relay;
  Received ra, rb;
  const std::string port = std::to_string(relay.port);
  lvnet_conn* a = lvnet_init("127.0.0.1", port.c_str(), Received::Callback, &ra);
  lvnet_conn* b = lvnet_init("127.0.0.1", port.c_str(), Received::Callback, &rb);
  ASSERT_TRUE(a && b);
  // lvnet_init can return before the relay has counted the client. A frame sent by a before b is
  // known would not reach b, so wait up to a second for both.
  for (int i = 0; i < 100 && relay.clients < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const Bytes p = {0, 3, 0x90, 60, 100};
  ASSERT_EQ(lvnet_send(a, 1, p.data(), p.size()), 1);
  ASSERT_TRUE(rb.Wait(1));
  EXPECT_EQ(rb.frames[0], (std::pair<int, Bytes>{1, p}));
  // An absent echo cannot be waited for. Since b already has the frame, 50 ms more is the grace
  // given for a copy to turn up at a.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(ra.frames.empty());

  // A client with another greeting is turned away.
  Peer stranger;
  ASSERT_TRUE(stranger.Connect(relay.port));
  // As long as the real greeting, so the relay has to judge the content rather than wait for more
  // bytes.
  stranger.Write({'X', 'X', 'X', 'X', 'X', 'X', 'X', 0});
  for (int i = 0; i < 100 && relay.refused == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(relay.refused.load(), 1);
  // Both end before ra and rb are destroyed, since the receivers write into them.
  for (lvnet_conn* c : {a, b}) {
    lvnet_shutdown(c);
    lvnet_done(c);
  }
}

namespace {

// The sender loop of one instance on a connection to a scripted peer.
struct Sending : Linked {
  EC_Sender sender;
  std::atomic<std::uint8_t> running{0};
  std::vector<unsigned char> pending;
  std::mutex mtx_pending;
  std::atomic<int> id{2};
  std::thread thread;
  void Start() {
    // Reserving and raising running come before the thread exists: pending is touched here without
    // its lock, and Loop must not find the initial 0.
    pending.reserve(EC_pending_limit);
    running = 1;
    thread = std::thread([this] { sender.Loop(c, running, pending, mtx_pending, id); });
  }
  void Append(const Bytes& m) {
    std::lock_guard<std::mutex> lock(mtx_pending);
    EC_append_record(pending, EC_record_midi, m.data(), m.size());
  }
  void TearDown() override {
    // The order matters. Shutdown frees a send stalled on the peer, Stop ends the loop, and only
    // after the join may the base class release c, which the loop uses. Without Start there is no
    // thread and the base does everything.
    if (thread.joinable()) {
      lvnet_shutdown(c);
      sender.Stop(running);
      thread.join();
    }
    Linked::TearDown();
  }
};

}  // namespace

TEST_F(Sending, PendingBytesLeaveAsFramesOfAtMost4096) {
  // The buffer is filled before Start, so room is needed already here, and no lock because no
  // other thread exists yet.
  pending.reserve(EC_pending_limit);
  Bytes all;
  // Each record takes 102 bytes, two of head and 100 of data, until the append refuses. The fill
  // byte changes from record to record, so a lost or swapped piece shows in the comparison.
  for (int i = 0; EC_append_record(pending, EC_record_midi, Bytes(100, static_cast<unsigned char>(i)).data(), 100); ++i) {
  }
  // Copied before the sender starts, because the loop empties pending.
  all = pending;
  ASSERT_GT(all.size(), 16000u);
  Start();
  sender.Wake();
  Bytes joined;
  const auto start = Clock::now();
  // Frames may be cut anywhere in the byte stream, so only their joined payloads are compared, not
  // their boundaries.
  while (joined.size() < all.size() && Ms_since(start) < 3000)
    for (const auto& f : peer.Frames(1, 100)) {
      EXPECT_EQ(f.first, 2);
      EXPECT_LE(f.second.size(), lvnet_frame_max);
      joined.insert(joined.end(), f.second.begin(), f.second.end());
    }
  EXPECT_EQ(joined, all);
}

TEST_F(Sending, FastNoteOnsAndOffsAllArriveInOrder) {
  Start();
  Bytes expected;
  for (int i = 0; i < 200; ++i) {
    const Bytes m = {static_cast<unsigned char>(i % 2 ? 0x80 : 0x90), 60, 100};
    Append(m);
    sender.Wake();  // as the audio thread does after each block
    // The record head that Append puts before each message: type 0, length 3. The 200 messages
    // make 1000 bytes.
    expected.insert(expected.end(), {0, 3});
    expected.insert(expected.end(), m.begin(), m.end());
    // Short pauses after every seventh message vary the timing, so wake-ups can meet the sender
    // both busy and idle.
    if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  Bytes joined;
  const auto start = Clock::now();
  while (joined.size() < expected.size() && Ms_since(start) < 3000)
    for (const auto& f : peer.Frames(1, 100)) joined.insert(joined.end(), f.second.begin(), f.second.end());
  EXPECT_EQ(joined, expected) << "the last note-off leaves without waiting for another wake-up";
}
