/*
 * Builds the whole content in memory, follows links to the real target, then writes a temporary
 * file there and renames it over the target. The two share a directory because a rename cannot
 * cross file systems. Once the temporary file exists, a failing step goes through one cleanup that
 * closes and deletes it.
 */
#include "utils/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

namespace {
bool fail(std::string* error, const std::string& what, int err) {
  // With `err` 0 there is no system reason to add, so the message is `what` alone.
  if (error) *error = what + (err ? std::string(": ") + std::strerror(err) : std::string());
  return false;
}

bool write_all(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is simply repeated.
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= std::size_t(n);
  }
  return true;
}

// A link is followed, so that the file it points at is the one replaced, not the link itself.
std::string real_target(const std::string& path) {
  std::vector<char> buf(4096);
  std::string target = path;
  for (int hops = 0; hops < 16; hops++) {
    ssize_t n = ::readlink(target.c_str(), buf.data(), buf.size() - 1);
    // The usual way out: readlink fails on a path that is not a link or does not exist yet.
    if (n <= 0) break;
    std::string link(buf.data(), std::size_t(n));
    // A relative link counts from the directory holding it: /a/b pointing to c.txt gives /a/c.txt.
    if (link[0] != '/') {
      std::size_t slash = target.rfind('/');
      if (slash != std::string::npos) link = target.substr(0, slash + 1) + link;
    }
    target = link;
  }
  return target;
}

// The replaced file keeps its permissions; a new one gets the usual mode under the umask.
mode_t mode_for(const std::string& target) {
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}
}  // namespace

bool Write_file_safely(const std::string& path, const std::function<void(std::ostream&)>& write,
                       std::string* error) {
  if (path.empty()) return fail(error, "No file name was given", 0);
  std::ostringstream content;
  write(content);
  if (!content) return fail(error, "The content could not be prepared", 0);

  const std::string target = real_target(path);
  std::string temp = target + ".XXXXXX";
  int fd = ::mkstemp(&temp[0]);
  if (fd < 0) return fail(error, "Cannot create a temporary file beside " + target, errno);
  auto abandon = [&](const std::string& what) {
    // Saved first, since close and unlink can overwrite errno.
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return fail(error, what, err);
  };
  // mkstemp creates the file for its owner alone; without this the target would become unreadable
  // to others.
  if (::fchmod(fd, mode_for(target)) != 0) return abandon("Cannot set the permissions of " + temp);
  if (!write_all(fd, content.str())) return abandon("Cannot write " + temp);
  if (::fsync(fd) != 0) return abandon("Cannot write " + temp + " to disk");
  int closed = ::close(fd);
  // Keeps `abandon` from closing the number again, when another thread may already have been given
  // it.
  fd = -1;
  if (closed != 0) return abandon("Cannot close " + temp);
  if (::rename(temp.c_str(), target.c_str()) != 0) return abandon("Cannot replace " + target);
  return true;
}
