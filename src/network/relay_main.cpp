// lirvane-relay: the forwarding server that links the players' plug-ins. Listens on every address, port
// 55555 unless --port says otherwise, until interrupted (Ctrl-C) or terminated.
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "network/lvnet.h"
#include "network/relay.h"

namespace {

// Written by the signal handler and tested by main's loop; sig_atomic_t is a type a handler may
// write.
volatile sig_atomic_t stop = 0;

void Log_line(const char* line) {
  std::fprintf(stderr, "lirvane-relay: %s\n", line);
  std::fflush(stderr);
}

int Usage(const char* why) {
  if (why) std::fprintf(stderr, "lirvane-relay: %s\n", why);
  std::fprintf(stderr,
               "usage: lirvane-relay [--port N]\n"
               "Forwards the network link of the Lirvane plug-ins between the players connected to it\n"
               "(port %s by default, on every address of this machine).\n",
               lvnet_port);
  return why ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  int port = std::atoi(lvnet_port);
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") return Usage(nullptr);
    if (a != "--port") return Usage(("unknown argument: " + a).c_str());
    if (i + 1 == argc) return Usage("--port needs a number");
    char* end = nullptr;
    const long p = std::strtol(argv[++i], &end, 10);
    // Rejects an empty argument, trailing characters as in 80x, and port 0, which lvnet_listen
    // would take as any free port. A number too large for long comes back from strtol as the
    // largest long and fails the range test.
    if (*argv[i] == '\0' || *end != '\0' || p < 1 || p > 65535) return Usage("the port is a number from 1 to 65535");
    port = int(p);
  }
  struct sigaction on_stop{};
  // The handler only sets the flag. A signal that arrives during poll interrupts it, so Step
  // returns and the loop sees the flag; one that arrives just before poll is seen after a wait of
  // at most 100 ms.
  on_stop.sa_handler = [](int) { stop = 1; };
  sigaction(SIGINT, &on_stop, nullptr);
  sigaction(SIGTERM, &on_stop, nullptr);
  signal(SIGPIPE, SIG_IGN);

  const int listener = lvnet_listen(port, false);
  if (listener < 0) {
    std::fprintf(stderr, "lirvane-relay: cannot listen on port %d: %s\n", port, std::strerror(errno));
    return 1;
  }
  // The relay owns the listener from here: returning from main closes it and the remaining
  // clients.
  lvnet_relay relay(listener);
  relay.log = Log_line;
  std::fprintf(stderr, "lirvane-relay: listening on port %d\n", lvnet_port_of(listener));
  while (!stop) relay.Step(100);
  std::fprintf(stderr, "lirvane-relay: stopped\n");
  return 0;
}
