#pragma once
// The forwarding server of the link (the lirvane-relay program; the tests run it on a thread). Each client
// greets with lvnet_greeting, then sends frames: its id (0 to 10), n (at most lvnet_frame_max), n bytes of
// whole records. Every frame goes, unchanged, to every other greeted client. A client that breaks the
// format (another greeting, a longer frame, a larger id, a record running past its frame) or stalls (no
// greeting, a frame left unfinished, or what it is sent left unread, for lvnet_stall_ms) is dropped; the
// others go on. One thread, sockets that never block it.
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "network/frames.h"

constexpr int lvnet_relay_clients = 64;           // clients served at once; more are turned away
constexpr std::size_t lvnet_relay_queue = 65536;  // bytes that may wait for one client

// A listening TCP socket, non-blocking, on every address (IPv6 and IPv4) or, with `loopback`, on 127.0.0.1
// only; port 0 takes a free one; backlog as listen() takes it. -1 on failure, errno set.
int lvnet_listen(int port, bool loopback, int backlog = 16);
// The port a bound socket listens on.
int lvnet_port_of(int fd);

// What one client has sent so far: its greeting, then its frames, checked as they complete.
struct lvnet_relay_reader {
  char greeting[8] = {};
  std::size_t have_greeting = 0;
  bool greeted = false;
  lvnet_frames frames;
  bool completed = false;  // a frame was completed by the last feed
};
// Feeds bytes from the client: forward(user, id, payload, n) for each whole frame that follows the format.
// Returns null, or why the client is to be dropped (a greeting other than lvnet_greeting, a frame longer
// than lvnet_frame_max, an id above 10, a record running past its frame); the reader is then not fed again.
const char* lvnet_relay_feed(lvnet_relay_reader& r, const unsigned char* bytes, std::size_t n, lvnet_callback forward,
                             void* user);

struct lvnet_relay_client;

class lvnet_relay {
 public:
  explicit lvnet_relay(int listener);  // takes the listening socket, closed with the relay
  ~lvnet_relay();
  lvnet_relay(const lvnet_relay&) = delete;
  lvnet_relay& operator=(const lvnet_relay&) = delete;

  // One round: waits at most `ms` for the sockets, then accepts, reads, forwards, writes and drops.
  void Step(int ms);
  int Port() const { return listener >= 0 ? lvnet_port_of(listener) : -1; }

  void (*log)(const char* line) = nullptr;  // a line per client come or gone; none when null
  std::atomic<int> clients{0};   // greeted clients now connected
  std::atomic<int> refused{0};   // clients turned away at their greeting
  std::atomic<int> dropped{0};   // greeted clients dropped for their frames or a stall
  std::atomic<long> frames{0};   // frames forwarded (counted once per frame)

 private:
  using Clock = std::chrono::steady_clock;
  void Accept(Clock::time_point now);
  void Read(lvnet_relay_client& c, Clock::time_point now);
  void Forward(lvnet_relay_client& from, int id, const unsigned char* payload, std::size_t n);
  bool Write(lvnet_relay_client& c, Clock::time_point now);  // false: it is to be dropped
  void Drop(lvnet_relay_client& c);  // closes it and says why
  void Log(const char* format, ...);
  int listener;
  long next_number = 1;
  std::vector<std::unique_ptr<lvnet_relay_client>> list;
};
