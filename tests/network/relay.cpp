#include "relay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "network/frames.h"
#include "network/lvnet.h"

std::vector<unsigned char> Header(int id, unsigned n) {
  return {static_cast<unsigned char>(id & 0xFF), static_cast<unsigned char>(id >> 8),
          static_cast<unsigned char>(n & 0xFF), static_cast<unsigned char>(n >> 8)};
}

std::vector<unsigned char> Frame(int id, const std::vector<unsigned char>& payload) {
  std::vector<unsigned char> f(4 + payload.size());
  const auto head = Header(id, unsigned(payload.size()));
  std::copy(head.begin(), head.end(), f.begin());
  std::copy(payload.begin(), payload.end(), f.begin() + 4);
  return f;
}

Relay::Relay(int port_) : server(lvnet_listen(port_, true)) {
  port = server.Port();
  if (port >= 0)
    thread = std::thread([this] {
      while (!stop) server.Step(20);
    });
}

Relay::~Relay() {
  stop = true;
  if (thread.joinable()) thread.join();
}

Peer::~Peer() {
  if (fd >= 0) close(fd);
}

bool Peer::Accept(int listener, std::string* greeting) {
  pollfd p{listener, POLLIN, 0};
  if (poll(&p, 1, 3000) != 1) return false;
  fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return false;
  std::string g;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (g.size() < 8 && std::chrono::steady_clock::now() < deadline) {
    pollfd q{fd, POLLIN, 0};
    if (poll(&q, 1, 100) != 1) continue;
    char c;
    if (recv(fd, &c, 1, 0) != 1) return false;
    g += c;
  }
  if (greeting) *greeting = g;
  return g.size() == 8;
}

void Peer::Write(const std::vector<unsigned char>& bytes) {
  (void)!send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

std::vector<std::pair<int, std::vector<unsigned char>>> Peer::Frames(std::size_t count, int ms) {
  std::vector<std::pair<int, std::vector<unsigned char>>> got;
  auto keep = [](void* user, int id, const unsigned char* payload, unsigned long n) {
    static_cast<decltype(got)*>(user)->emplace_back(id, std::vector<unsigned char>(payload, payload + n));
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) != 1) continue;
    unsigned char buffer[8192];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    if (lvnet_frames_feed(reader, buffer, std::size_t(n), keep, &got, nullptr) != 0) break;
  }
  return got;
}

void Peer::Reset() {
  linger l{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  close(fd);
  fd = -1;
}
