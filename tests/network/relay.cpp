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

int Listen_local(int port, int backlog) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(std::uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, backlog) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int Port_of(int fd) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  return ntohs(a.sin_port);
}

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

Relay::Relay(int port_) : listener(Listen_local(port_)) {
  port = listener >= 0 ? Port_of(listener) : -1;
  if (listener >= 0) thread = std::thread([this] { Run(); });
}

Relay::~Relay() {
  stop = true;
  if (thread.joinable()) thread.join();
  if (listener >= 0) close(listener);
}

void Relay::Run() {
  struct Client {
    int fd;
    std::string greeting;
    bool greeted;
    lvnet_frames frames;
  };
  std::vector<Client*> list;
  struct Forward {
    Relay* relay;
    std::vector<Client*>* list;
    Client* from;
  };
  auto deliver = [](void* user, int id, const unsigned char* payload, unsigned long n) {
    auto& f = *static_cast<Forward*>(user);
    std::vector<unsigned char> frame = Header(id, unsigned(n));
    frame.insert(frame.end(), payload, payload + n);
    for (Client* c : *f.list)
      if (c != f.from && c->greeted) (void)!send(c->fd, frame.data(), frame.size(), MSG_NOSIGNAL);
    ++f.relay->frames;
  };
  while (!stop) {
    std::vector<pollfd> p{{listener, POLLIN, 0}};
    for (Client* c : list) p.push_back({c->fd, POLLIN, 0});
    if (poll(p.data(), p.size(), 20) <= 0) continue;
    if (p[0].revents & POLLIN) {
      const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) list.push_back(new Client{fd, {}, false, {}});
    }
    for (std::size_t i = 1; i < p.size(); ++i) {
      if (!p[i].revents) continue;
      Client* c = list[i - 1];
      unsigned char buffer[8192];
      const ssize_t n = recv(c->fd, buffer, sizeof buffer, MSG_DONTWAIT);
      bool drop = n <= 0;
      std::size_t at = 0;
      while (!drop && !c->greeted && at < std::size_t(n)) {
        c->greeting += char(buffer[at++]);
        if (c->greeting.size() < 8) continue;
        c->greeted = c->greeting.compare(0, 8, lvnet_greeting, 8) == 0;
        if (!c->greeted) {
          ++refused;
          drop = true;
        } else {
          ++clients;
        }
      }
      if (!drop && c->greeted) {
        Forward f{this, &list, c};
        drop = lvnet_frames_feed(c->frames, buffer + at, std::size_t(n) - at, deliver, &f, nullptr) != 0;
      }
      if (drop) {
        if (c->greeted) --clients;
        close(c->fd);
        c->fd = -1;
      }
    }
    for (auto it = list.begin(); it != list.end();)
      if ((*it)->fd < 0) {
        delete *it;
        it = list.erase(it);
      } else {
        ++it;
      }
  }
  for (Client* c : list) {
    close(c->fd);
    delete c;
  }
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
