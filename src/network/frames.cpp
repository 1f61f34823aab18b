/*
 * Rebuilds whole frames from a byte stream and measures how many pending bytes the next frame may
 * take. Reading resumes from the state in the caller's reader, while the cut is stateless and
 * steps over records by their length byte.
 */
#include "network/frames.h"

#include <algorithm>
#include <cstring>

int lvnet_frames_feed(lvnet_frames& r, const unsigned char* bytes, std::size_t n, lvnet_callback callback, void* user,
                      unsigned* oversize) {
  std::size_t i = 0;
  while (i < n) {
    if (r.have_head < 4) {
      const std::size_t k = std::min<std::size_t>(4 - r.have_head, n - i);
      std::memcpy(r.head + r.have_head, bytes + i, k);
      r.have_head += k;
      i += k;
      if (r.have_head < 4) break;
      r.n = std::size_t(r.head[2]) | std::size_t(r.head[3]) << 8;
      r.have = 0;
      if (r.n > lvnet_frame_max) {
        if (oversize) *oversize = unsigned(r.n);
        return -1;
      }
    }
    // Reached even when the header took the last input byte, so a frame with an empty payload is
    // delivered at once: k is 0 and have already equals n.
    const std::size_t k = std::min(r.n - r.have, n - i);
    std::memcpy(r.payload + r.have, bytes + i, k);
    r.have += k;
    i += k;
    if (r.have == r.n) {
      r.have_head = 0;  // before the callback: a frame is delivered once, whatever it does
      const int id = int(r.head[0]) | int(r.head[1]) << 8;
      if (callback) callback(user, id, r.payload, r.n);
    }
  }
  return 0;
}

std::size_t lvnet_frame_cut(const unsigned char* bytes, std::size_t n) {
  std::size_t at = 0;
  while (at + 2 <= n) {
    const std::size_t next = at + 2 + bytes[at + 1];
    if (next > n || next > lvnet_frame_max) break;
    at = next;
  }
  if (at == 0) at = std::min(n, lvnet_frame_max);  // nothing whole fits: never stall on it
  return at;
}
