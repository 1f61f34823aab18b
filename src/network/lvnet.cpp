#include "network/lvnet.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "network/frames.h"

#ifndef LIRVANE_LINK_GREETING
#define LIRVANE_LINK_GREETING "LIRVANE"
#endif
static_assert(sizeof(LIRVANE_LINK_GREETING) == 8, "the greeting is 7 characters and a NUL");

namespace {

void Log_to_stderr(const char* line) { std::fprintf(stderr, "%s\n", line); }

void logx(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (lvnet_log_sink) lvnet_log_sink(line);
}

using Clock = std::chrono::steady_clock;

int Ms_left(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? int(left) : 0;
}

void Close(int fd) {
  // A close interrupted by a signal has released the descriptor on Linux; retrying is for the others.
  while (close(fd) == -1 && errno == EINTR) {
  }
}

// The failing thread's step: the socket stays open (only lvnet_done closes it) but is shut down, which
// wakes the other thread from any wait on it.
void Fail(lvnet_conn* c) {
  c->dead.store(1);
  shutdown(c->fd.load(), SHUT_RDWR);
}

bool Set_blocking(int fd, bool blocking) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags == -1) return false;
  return fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

// Writes every byte of the pieces, waiting at most lvnet_stall_ms for the peer to take more. 0 with errno
// set on failure (ETIMEDOUT for a stalled peer). `stop` is polled so that a disconnect is never delayed.
int Write_all(int fd, iovec* iov, int count, const std::atomic<int>* stop) {
  auto deadline = Clock::now() + std::chrono::milliseconds(lvnet_stall_ms);
  while (count > 0) {
    msghdr msg{};
    msg.msg_iov = iov;
    msg.msg_iovlen = std::size_t(count);
    const ssize_t w = sendmsg(fd, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return 0;
      pollfd p{fd, POLLOUT, 0};
      const int wait = Ms_left(deadline);
      if (wait == 0 || (stop && stop->load())) {
        errno = ETIMEDOUT;
        return 0;
      }
      if (poll(&p, 1, wait) < 0 && errno != EINTR) return 0;
      continue;
    }
    deadline = Clock::now() + std::chrono::milliseconds(lvnet_stall_ms);  // progress: the peer reads
    std::size_t done = std::size_t(w);
    while (count > 0 && done >= iov->iov_len) {
      done -= iov->iov_len;
      ++iov;
      --count;
    }
    if (count > 0) {
      iov->iov_base = static_cast<char*>(iov->iov_base) + done;
      iov->iov_len -= done;
    }
  }
  return 1;
}

// Connects within lvnet_stall_ms: 1, or 0 with errno set.
int Connect_bounded(int fd, const sockaddr* address, socklen_t length) {
  if (!Set_blocking(fd, false)) return 0;
  if (connect(fd, address, length) == 0) return 1;
  if (errno != EINPROGRESS && errno != EINTR) return 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(lvnet_stall_ms);
  for (;;) {
    pollfd p{fd, POLLOUT, 0};
    const int r = poll(&p, 1, Ms_left(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return 0;
    if (r == 0) {
      errno = ETIMEDOUT;
      return 0;
    }
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return 0;
    if (error != 0) {
      errno = error;
      return 0;
    }
    return 1;
  }
}

// Reads what the socket holds, up to n bytes: the count, or 0 when the link failed (logged unless stopped),
// or -1 when nothing was there after all.
long lvnet_readseg(lvnet_conn* c, unsigned char* buffer, std::size_t n) {
  for (;;) {
    const ssize_t r = recv(c->fd.load(), buffer, n, MSG_DONTWAIT);
    if (r > 0) return long(r);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return -1;
    if (!c->stop.load() && !c->dead.load()) {  // quiet after a stop, or after the sender's failure
      if (r == 0)
        logx("%s: read: connection closed", "lvnet_readseg");
      else
        logx("%s: read: %s", "lvnet_readseg", std::strerror(errno));
    }
    return 0;
  }
}

void* lvnet_main(void* arg) {
  auto* c = static_cast<lvnet_conn*>(arg);
  auto* frames = new (std::nothrow) lvnet_frames;
  unsigned char buffer[lvnet_frame_max];
  Clock::time_point frame_start{};
  const int fd = c->fd.load();
  while (frames && !c->stop.load()) {
    pollfd p{fd, POLLIN, 0};
    const int r = poll(&p, 1, lvnet_poll_ms);
    if (c->stop.load()) break;
    if (r < 0) {
      if (errno == EINTR) continue;
      logx("%s: poll: %s", "lvnet_main", std::strerror(errno));
      break;
    }
    if (r > 0) {
      const long got = lvnet_readseg(c, buffer, sizeof buffer);
      if (got == 0) break;
      if (got > 0) {
        const bool was_partial = lvnet_frames_partial(*frames);
        unsigned length = 0;
        if (lvnet_frames_feed(*frames, buffer, std::size_t(got), c->callback, c->user, &length) != 0) {
          logx("%s: %d: payload too large", "lvnet_recv", int(length));
          break;
        }
        // A frame that started in these bytes is timed from now; one that went on keeps its start.
        if (lvnet_frames_partial(*frames) && !was_partial) frame_start = Clock::now();
      }
    }
    if (lvnet_frames_partial(*frames) && Ms_left(frame_start + std::chrono::milliseconds(lvnet_stall_ms)) == 0) {
      logx("%s: frame unfinished after %d ms", "lvnet_main", lvnet_stall_ms);
      break;
    }
  }
  // Whatever ended the loop, other than the owner's stop, ends the link.
  if (!c->stop.load()) Fail(c);
  delete frames;
  return nullptr;
}

}  // namespace

extern "C" {

const char lvnet_greeting[8] = LIRVANE_LINK_GREETING;
void (*lvnet_log_sink)(const char* line) = Log_to_stderr;

int lvnet_connect(const char* host, const char* port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* list = nullptr;
  const int e = getaddrinfo(host, port, &hints, &list);
  if (e != 0) {
    logx("%s: %s: %s", "lvnet_connect", host, gai_strerror(e));
    return -1;
  }
  int fd = -1;
  for (addrinfo* a = list; a; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd == -1) {
      logx("%s: socket: %s", "lvnet_connect", std::strerror(errno));
      continue;
    }
    if (Connect_bounded(fd, a->ai_addr, a->ai_addrlen)) break;
    logx("%s: connect: %s", "lvnet_connect", std::strerror(errno));
    Close(fd);
    fd = -1;
  }
  freeaddrinfo(list);
  if (fd == -1) {
    logx("%s: failed to connect", "lvnet_connect");
    return -1;
  }
  const int one = 1;
  if (setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) != 0) {
    logx("%s: setsockopt: %s", "lvnet_connect", std::strerror(errno));
    Close(fd);
    return -1;
  }
  iovec greeting{const_cast<char*>(lvnet_greeting), sizeof lvnet_greeting};
  if (!Write_all(fd, &greeting, 1, nullptr)) {
    logx("%s: write: %s", "lvnet_connect", std::strerror(errno));
    Close(fd);
    return -1;
  }
  logx("%s: connected", "lvnet_connect");
  return fd;
}

lvnet_conn* lvnet_init(const char* host, const char* port, lvnet_callback callback, void* user) {
  auto* c = new (std::nothrow) lvnet_conn;
  if (!c) return nullptr;
  c->callback = callback;
  c->user = user;
  const int fd = lvnet_connect(host, port);
  if (fd == -1) {
    delete c;
    return nullptr;
  }
  c->fd.store(fd);
  const int e = pthread_create(&c->thread, nullptr, lvnet_main, c);
  if (e != 0) {
    logx("%s: pthread_create: %s", "lvnet_init", std::strerror(e));
    Close(fd);
    delete c;
    return nullptr;
  }
  return c;
}

int lvnet_send(lvnet_conn* c, int id, const unsigned char* bytes, std::size_t n) {
  if (!c || c->dead.load() || c->stop.load()) return 0;
  if (n > 0xFFFF) n = 0xFFFF;  // the header cannot say more; callers cut at lvnet_frame_max
  unsigned char head[4] = {static_cast<unsigned char>(id & 0xFF), static_cast<unsigned char>((id >> 8) & 0xFF),
                           static_cast<unsigned char>(n & 0xFF), static_cast<unsigned char>(n >> 8)};
  iovec iov[2] = {{head, sizeof head}, {const_cast<unsigned char*>(bytes), n}};
  if (Write_all(c->fd.load(), iov, n > 0 ? 2 : 1, &c->stop)) return 1;
  if (!c->stop.load()) {
    logx("%s: writev: %s", "lvnet_send", std::strerror(errno));
    Fail(c);
  }
  return 0;
}

int lvnet_dead(const lvnet_conn* c) { return c && c->dead.load() ? 1 : 0; }

void lvnet_shutdown(lvnet_conn* c) {
  if (!c) return;
  c->stop.store(1);
  shutdown(c->fd.load(), SHUT_RDWR);
}

void lvnet_done(lvnet_conn* c) {
  if (!c) return;
  c->stop.store(1);
  logx("%s: %p: waiting for thread to finish", "lvnet_done", static_cast<void*>(c));
  pthread_join(c->thread, nullptr);
  const int fd = c->fd.exchange(-1);
  if (fd != -1) Close(fd);
  delete c;
}
}
