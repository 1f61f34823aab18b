#pragma once
// Test servers on 127.0.0.1: the forwarding server of the lirvane-relay program on a thread of its own,
// and a scripted peer (one client, raw bytes both ways). Both run bounded loops.
#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "network/frames.h"
#include "network/relay.h"

class Relay {
 public:
  explicit Relay(int port = 0);  // listens on 127.0.0.1 at once; forwards until destroyed
  ~Relay();
  int port;  // -1 when it could not listen
  lvnet_relay server;  // its counters: clients, refused, dropped, frames
  std::atomic<int>& clients = server.clients;
  std::atomic<int>& refused = server.refused;

 private:
  std::atomic<bool> stop{false};
  std::thread thread;
};

// The built lirvane-relay program, started with `arguments`; stopped (SIGTERM) when destroyed.
class Relay_program {
 public:
  explicit Relay_program(const std::vector<std::string>& arguments);
  ~Relay_program();
  // Reads the program's standard error until `text` has come (true) or `ms` passed.
  bool Logged(const std::string& text, int ms = 3000);
  // Stops it (SIGTERM) and returns its exit status, or -1 when it did not end within 3 s.
  int Stop();
  std::string log;  // what it wrote so far

 private:
  int pid = -1;
  int err = -1;  // the read end of its standard error
};

// A free port on 127.0.0.1 at the moment of asking.
int Free_port();

// One end of a connection driven by the test: a client accepted from a listening socket, or a client of
// its own to a server on 127.0.0.1.
struct Peer {
  int fd = -1;
  ~Peer();
  // Waits (bounded) for a client on `listener`; reads its 8 greeting bytes into `greeting`.
  bool Accept(int listener, std::string* greeting = nullptr);
  bool Connect(int port, int receive_buffer = 0);  // a small buffer (set before connecting) fills soon
  // Reads and forgets what comes until the other end closes (true) or `ms` passed (false).
  bool Dropped(int ms);
  void Write(const std::vector<unsigned char>& bytes);
  // Reads until `count` whole frames have come or `ms` passed; returns the frames read, (id, payload). A
  // frame begun is finished by a later call.
  std::vector<std::pair<int, std::vector<unsigned char>>> Frames(std::size_t count, int ms);
  void Reset();  // closes with a reset instead of an orderly end

 private:
  lvnet_frames reader;
};

// A frame as the wire carries it.
std::vector<unsigned char> Frame(int id, const std::vector<unsigned char>& payload);
std::vector<unsigned char> Header(int id, unsigned n);
