#pragma once
// Test servers on 127.0.0.1: the relay (checks each client's greeting, then forwards every frame unchanged
// to the other clients) and a scripted peer (one client, raw bytes both ways). Both run bounded loops.
#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "network/frames.h"

// A listening socket on 127.0.0.1; port 0 takes a free one. backlog as listen() takes it.
int Listen_local(int port, int backlog = 8);
int Port_of(int fd);

class Relay {
 public:
  explicit Relay(int port = 0);  // listens at once; forwards until destroyed
  ~Relay();
  int port;
  std::atomic<int> clients{0};     // greeted clients now connected
  std::atomic<int> refused{0};     // clients whose greeting was wrong
  std::atomic<long> frames{0};     // frames forwarded (counted once per frame)

 private:
  void Run();
  int listener;
  std::atomic<bool> stop{false};
  std::thread thread;
};

// One accepted client of a listening socket, driven by the test.
struct Peer {
  int fd = -1;
  ~Peer();
  // Waits (bounded) for a client on `listener`; reads its 8 greeting bytes into `greeting`.
  bool Accept(int listener, std::string* greeting = nullptr);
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
