/*
 * Gives the tests both ends of a link: raw frame bytes, a scripted peer on a plain socket, and the
 * relay either on a thread of the test or as a child process. Bytes from Header and Frame go out
 * through Peer::Write unchecked, so broken input can be sent too, while Peer::Frames decodes the
 * answers with the link's own frame reader. A Peer needs Accept or Connect before anything else.
 * Waits use short polls against a deadline, so a silent other side fails a test instead of hanging
 * it.
 */
#include "relay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "network/frames.h"
#include "network/lvnet.h"

// The length is not checked against a limit or a payload. Header(1, 4097) gives 1, 0, 1, 16.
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

// With port 0 the real number is known only after listening, so it is read back. If listening
// failed no thread starts, which is why the destructor asks joinable.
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
  // One byte per recv, so nothing after the greeting is swallowed; frames may follow directly and
  // belong to Frames.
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

// One send whose result is ignored, since tests write to links that may already be closed;
// MSG_NOSIGNAL keeps that from raising SIGPIPE.
void Peer::Write(const std::vector<unsigned char>& bytes) {
  (void)!send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

// May return more than count, as one recv can hold several frames. Part of a frame stays in reader
// for the next call. A close or a reader error ends the wait early with what has come so far.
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
  // Lingering with a time of zero makes close send a reset instead of the normal end of stream.
  linger l{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  close(fd);
  fd = -1;
}

bool Peer::Connect(int port, int receive_buffer) {
  fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Has to precede connect, because the handshake fixes the window scale.
  if (receive_buffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(std::uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

// Reads and discards until the stream ends or fails, so frames that arrive meanwhile are lost to
// Frames.
bool Peer::Dropped(int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) != 1) continue;
    unsigned char buffer[8192];
    if (recv(fd, buffer, sizeof buffer, 0) <= 0) return true;
  }
  return false;
}

// Nothing holds the port after the return, so it should be used soon.
int Free_port() {
  const int fd = lvnet_listen(0, true);
  const int port = lvnet_port_of(fd);
  close(fd);
  return port;
}

Relay_program::Relay_program(const std::vector<std::string>& arguments) {
  int pipe_fds[2];
  // Close-on-exec keeps both pipe ends out of the child; the copy made as its descriptor 2 does
  // not carry the flag and stays open.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return;
  std::vector<char*> argv{const_cast<char*>(LIRVANE_RELAY_PROGRAM)};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  pid_t child;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) pid = child;
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this end, reading would never report the end of the child's output.
  close(pipe_fds[1]);
  err = pipe_fds[0];
}

Relay_program::~Relay_program() {
  Stop();
  if (err >= 0) close(err);
}

bool Relay_program::Logged(const std::string& text, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The log is kept across calls, so text split over two reads or read by an earlier call is
  // found.
  while (log.find(text) == std::string::npos && err >= 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd p{err, POLLIN, 0};
    if (poll(&p, 1, 20) != 1) continue;
    char buffer[4096];
    const ssize_t n = read(err, buffer, sizeof buffer);
    if (n <= 0) break;  // it has ended
    log.append(buffer, std::size_t(n));
  }
  return log.find(text) != std::string::npos;
}

// Returns the exit code, or 128 plus the signal, 143 for SIGTERM. After about 3 s the child is
// killed and the result is -1, as it is with no child. Clearing pid keeps the destructor from
// signalling a number that may be reused.
int Relay_program::Stop() {
  if (pid < 0) return -1;
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 300; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  pid = -1;
  return -1;
}
