/*
 * Opens and sets up a POSIX serial line, then sends single bytes on it; failures come back as a
 * return value plus a text built from errno, and a failed setup closes the descriptor it opened.
 */
#include "processor/serial_link.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

static std::string with_error_text(const char* message, int error) {
  return std::string(message) + ": " + std::strerror(error);
}

static int fail(int fd, const char* message, std::string& report) {
  // The text is built before close, which may change errno.
  report = with_error_text(message, errno);
  if (fd != -1) close(fd);
  return -1;
}

int init_serialport(const std::string& path, std::string& report) {
  const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY);
  if (fd == -1) return fail(fd, "init_serialport: Unable to open port ", report);
  termios toptions;
  if (tcgetattr(fd, &toptions) < 0) return fail(fd, "init_serialport: Couldn't get term attributes", report);
  cfsetispeed(&toptions, B9600);
  cfsetospeed(&toptions, B9600);
  // CSIZE is a mask over several bits, so it is cleared before CS8 is set.
  toptions.c_cflag &= ~(PARENB | CSTOPB | CSIZE);
  toptions.c_cflag |= CS8 | CREAD | CLOCAL;
#ifdef CRTSCTS
  toptions.c_cflag &= ~CRTSCTS;
#endif
  toptions.c_iflag &= ~(IXON | IXOFF | IXANY);
  toptions.c_lflag &= ~(ICANON | ECHO | ECHOE | ISIG);
  toptions.c_oflag &= ~OPOST;
  toptions.c_cc[VMIN] = 0;
  toptions.c_cc[VTIME] = 20;  // a read gives up after 2 s
  if (tcsetattr(fd, TCSANOW, &toptions) < 0)
    return fail(fd, "init_serialport: Couldn't set term attributes", report);
  return fd;
}

int write_serialport(int fd, unsigned char byte, std::string& report) {
  const ssize_t n = write(fd, &byte, 1);
  if (n == 1) return 0;
  // A write of zero bytes sets no errno; EIO stands in, so a result of 0 keeps meaning success.
  const int error = n < 0 ? errno : EIO;
  report = with_error_text("Erreur de write", error);
  return error;
}
