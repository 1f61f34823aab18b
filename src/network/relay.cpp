/*
 * Opens the listening socket and runs a one-thread relay that copies each client's checked frames
 * into the output queues of the other greeted clients. Step drives it: Accept adds clients, Read
 * passes received bytes to lvnet_relay_feed, whose callback reaches Forward, and Write then
 * empties the queues as far as the sockets take them. A client's failure only sets its drop
 * reason; Step closes and erases such clients at the end of the round, so list positions stay
 * valid until then.
 */
#include "network/relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "network/frames.h"
#include "network/lvnet.h"

namespace {

constexpr int lvnet_relay_max_id = 10;  // a client's own id: 0 to 9, or 10 for none
// Compared by address, not by text: Drop recognises an orderly leave by this very pointer.
const char* const Left = "left";        // the one way of going that is no fault

// Whether the payload is whole records to its last byte.
bool Whole_records(const unsigned char* p, std::size_t n) {
  // Each step skips a 2-byte head and its len bytes. A 5-byte payload with len 3 ends at 5 and
  // passes; cut to 4 bytes, at still becomes 5 and fails. An empty payload passes.
  std::size_t at = 0;
  while (at + 2 <= n) at += 2 + p[at + 1];
  return at == n;
}

}  // namespace

int lvnet_listen(int port, bool loopback, int backlog) {
  const int one = 1, zero = 0;
  if (!loopback) {
    // One socket for both families where the system allows it.
    const int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0) {
      setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
      setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero);
      sockaddr_in6 a{};
      a.sin6_family = AF_INET6;
      a.sin6_port = htons(std::uint16_t(port));
      a.sin6_addr = in6addr_any;
      if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd, backlog) == 0) return fd;
      // Saved because close may change errno. A port in use or forbidden is reported as it is;
      // other failures fall through to a plain IPv4 socket.
      const int e = errno;
      close(fd);
      if (e == EADDRINUSE || e == EACCES) {
        errno = e;
        return -1;
      }
    }
  }
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(std::uint16_t(port));
  a.sin_addr.s_addr = htonl(loopback ? INADDR_LOOPBACK : INADDR_ANY);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, backlog) != 0) {
    const int e = errno;
    close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

int lvnet_port_of(int fd) {
  sockaddr_storage a{};
  socklen_t n = sizeof a;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) return -1;
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
  return ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);
}

const char* lvnet_relay_feed(lvnet_relay_reader& r, const unsigned char* bytes, std::size_t n, lvnet_callback forward,
                             void* user) {
  r.completed = false;
  std::size_t at = 0;
  // The greeting may arrive in pieces, so its bytes are gathered across calls. With 3 bytes held
  // and 10 arriving, 5 finish the greeting and the other 5 go to the frame parser below.
  while (!r.greeted && at < n) {
    r.greeting[r.have_greeting++] = char(bytes[at++]);
    if (r.have_greeting < 8) continue;
    if (std::memcmp(r.greeting, lvnet_greeting, 8) != 0) return "wrong greeting";
    r.greeted = true;
  }
  struct Check {
    lvnet_relay_reader* reader;
    lvnet_callback forward;
    void* user;
    const char* drop;
  } check{&r, forward, user, nullptr};
  // Captures nothing, so that it converts to a plain function pointer; its state travels in check.
  // After a faulty frame, later ones in the same bytes are not forwarded, though those before it
  // already were.
  auto frame = [](void* k_, int id, const unsigned char* payload, unsigned long len) {
    auto& k = *static_cast<Check*>(k_);
    k.reader->completed = true;
    if (k.drop) return;
    if (id > lvnet_relay_max_id)
      k.drop = "frame with an id above 10";
    else if (!Whole_records(payload, len))
      k.drop = "frame whose records run past its end";
    else if (k.forward)
      k.forward(k.user, id, payload, len);
  };
  unsigned oversize = 0;
  if (lvnet_frames_feed(r.frames, bytes + at, n - at, frame, &check, &oversize) != 0) return "frame longer than 4096 bytes";
  return check.drop;
}

struct lvnet_relay_client {
  int fd = -1;
  long number = 0;  // for the log
  lvnet_relay_reader reader;
  std::vector<unsigned char> out;    // bytes waiting to be written to it
  std::chrono::steady_clock::time_point since;  // accepted, or the start of its unfinished frame
  std::chrono::steady_clock::time_point stuck;  // its last write progress, or its output's queueing
  const char* drop = nullptr;        // why it is to be dropped
};

lvnet_relay::lvnet_relay(int listener_) : listener(listener_) {}

lvnet_relay::~lvnet_relay() {
  for (auto& c : list) close(c->fd);
  if (listener >= 0) close(listener);
}

void lvnet_relay::Log(const char* format, ...) {
  if (!log) return;
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  log(line);
}

void lvnet_relay::Accept(Clock::time_point now) {
  for (;;) {
    sockaddr_storage from{};
    socklen_t n = sizeof from;
    const int fd = accept4(listener, reinterpret_cast<sockaddr*>(&from), &n, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      // EAGAIN is the normal end: no connection is waiting. After an interruption or an aborted
      // connection, the next poll reports the listener again if others wait.
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
        Log("accept: %s", std::strerror(errno));
      return;
    }
    char address[INET6_ADDRSTRLEN] = "?";
    if (from.ss_family == AF_INET6)
      inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&from)->sin6_addr, address, sizeof address);
    else if (from.ss_family == AF_INET)
      inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&from)->sin_addr, address, sizeof address);
    // The list also counts clients that have not greeted yet. A surplus connection is accepted and
    // closed, since left in the backlog it would keep the listener readable and poll from waiting.
    if (list.size() >= std::size_t(lvnet_relay_clients)) {
      Log("client from %s turned away: %d clients already", address, lvnet_relay_clients);
      close(fd);
      continue;
    }
    const int one = 1, kept = int(lvnet_relay_queue);
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // live notes: every frame leaves at once
    // What the system keeps for a client that does not read stays bounded too, so such a client is found.
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kept, sizeof kept);
    auto c = std::make_unique<lvnet_relay_client>();
    c->fd = fd;
    c->number = next_number++;
    c->since = now;
    Log("client %ld connected from %s", c->number, address);
    list.push_back(std::move(c));
  }
}

void lvnet_relay::Forward(lvnet_relay_client& from, int id, const unsigned char* payload, std::size_t n) {
  // The head is rebuilt low byte first: id 10 with n 300 gives 0A 00 2C 01.
  const unsigned char head[4] = {static_cast<unsigned char>(id & 0xFF), static_cast<unsigned char>(id >> 8),
                                 static_cast<unsigned char>(n & 0xFF), static_cast<unsigned char>(n >> 8)};
  for (auto& c : list) {
    if (c.get() == &from || !c->reader.greeted || c->drop) continue;
    // A frame is queued whole or not at all, as a gap would break the byte stream. With 65000
    // bytes waiting, a payload of 500 fits (65504), while 600 would make 65604 and marks the
    // client for dropping.
    if (c->out.size() + 4 + n > lvnet_relay_queue) {
      c->drop = "does not read what it is sent";
      continue;
    }
    // The stall clock starts when an empty queue gets bytes; otherwise idle time before this frame
    // would count as a stall.
    if (c->out.empty()) c->stuck = Clock::now();
    c->out.insert(c->out.end(), head, head + 4);
    c->out.insert(c->out.end(), payload, payload + n);
  }
  ++frames;
}

void lvnet_relay::Read(lvnet_relay_client& c, Clock::time_point now) {
  // One recv per round keeps a busy client from holding up the others; bytes left in the socket
  // make the next poll return at once.
  unsigned char buffer[8192];
  const ssize_t n = recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n < 0) {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) c.drop = "read failed";
    return;
  }
  if (n == 0) {
    c.drop = Left;
    return;
  }
  const bool was_greeted = c.reader.greeted, was_partial = lvnet_frames_partial(c.reader.frames);
  struct Forwarding {
    lvnet_relay* relay;
    lvnet_relay_client* from;
  } forwarding{this, &c};
  c.drop = lvnet_relay_feed(
      c.reader, buffer, std::size_t(n),
      [](void* user, int id, const unsigned char* payload, unsigned long len) {
        auto& f = *static_cast<Forwarding*>(user);
        f.relay->Forward(*f.from, id, payload, len);
      },
      &forwarding);
  // Counted on the change only, and even when a bad frame followed the greeting in the same bytes,
  // because Drop takes one off for every greeted client.
  if (!was_greeted && c.reader.greeted) Log("client %ld joined (%d connected)", c.number, ++clients);
  if (!c.reader.greeted && c.drop) ++refused;
  // The frame now unfinished began with these bytes: it has lvnet_stall_ms from here to be whole, however
  // slowly its bytes come.
  if (c.reader.greeted && lvnet_frames_partial(c.reader.frames) && (c.reader.completed || !was_partial)) c.since = now;
}

bool lvnet_relay::Write(lvnet_relay_client& c, Clock::time_point now) {
  std::size_t at = 0;
  while (at < c.out.size()) {
    const ssize_t w = send(c.fd, c.out.data() + at, c.out.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      c.drop = "write failed";
      return false;
    }
    at += std::size_t(w);
    // Progress restarts the stall clock, so a slow reader is kept while it still takes some bytes.
    c.stuck = now;
  }
  c.out.erase(c.out.begin(), c.out.begin() + long(at));
  return true;
}

void lvnet_relay::Drop(lvnet_relay_client& c) {
  if (c.reader.greeted) {
    --clients;
    if (c.drop != Left) ++dropped;
  }
  Log("client %ld %s%s", c.number, c.drop == Left ? "" : "dropped: ", c.drop);
  close(c.fd);
}

void lvnet_relay::Step(int ms) {
  std::vector<pollfd> p;
  p.reserve(list.size() + 1);
  p.push_back({listener, POLLIN, 0});
  // Entry i + 1 belongs to list[i]. POLLOUT is asked for only with bytes waiting, as an idle
  // socket is usually writable and poll would return at once.
  for (auto& c : list) p.push_back({c->fd, short(POLLIN | (c->out.empty() ? 0 : POLLOUT)), 0});
  const int ready = poll(p.data(), p.size(), ms);
  const auto now = Clock::now();
  if (ready < 0 && errno != EINTR) Log("poll: %s", std::strerror(errno));
  // Accept appends clients that have no poll entry, so they are first read in the next round.
  const std::size_t before = list.size();  // the clients the poll was asked about
  if (ready > 0 && (p[0].revents & POLLIN)) Accept(now);
  for (std::size_t i = 0; i < before; ++i) {
    lvnet_relay_client& c = *list[i];
    // An earlier client's frame may just have marked this one through Forward. A hang-up or error
    // is read too, so that recv reports it.
    if (ready > 0 && (p[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) && !c.drop) Read(c, now);
  }
  const auto stall = std::chrono::milliseconds(lvnet_stall_ms);
  // Runs after a timeout as well, so silent clients meet their deadlines. Coming after the reads,
  // Write sends frames queued in this round without another poll.
  for (auto& c : list) {
    if (c->drop || !Write(*c, now)) continue;
    if (!c->reader.greeted && now - c->since > stall)
      c->drop = "no greeting";
    else if (lvnet_frames_partial(c->reader.frames) && now - c->since > stall)
      c->drop = "frame left unfinished";
    else if (!c->out.empty() && now - c->stuck > stall)
      c->drop = "does not read what it is sent";
  }
  for (auto it = list.begin(); it != list.end();) {
    if ((*it)->drop) {
      Drop(**it);
      it = list.erase(it);
    } else {
      ++it;
    }
  }
}
