#pragma once
// The slide flute's servo end of a serial line: the master side of a pseudo-terminal whose slave path the
// link opens.
#include <poll.h>
#include <unistd.h>
#ifdef __APPLE__
#include <util.h>
#else
#include <pty.h>
#endif

#include <string>
#include <vector>

struct Servo {
  int master = -1, slave = -1;
  std::string path;
  Servo() {
    char name[256];
    if (openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
  }
  ~Servo() { Unplug(); }
  Servo(const Servo&) = delete;
  Servo& operator=(const Servo&) = delete;
  void Unplug() {
    if (master != -1) close(master);
    if (slave != -1) close(slave);
    master = slave = -1;
  }
  // The bytes received, read one at a time until the line stays quiet for 100 ms.
  std::vector<int> Received() {
    std::vector<int> bytes;
    pollfd p{master, POLLIN, 0};
    while (poll(&p, 1, 100) == 1) {
      unsigned char b;
      if (read(master, &b, 1) != 1) break;
      bytes.push_back(b);
    }
    return bytes;
  }
};
