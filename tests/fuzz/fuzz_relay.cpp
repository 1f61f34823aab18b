// The forwarding server's reading of one client's stream: the input's first byte seeds the sizes of the
// pieces the stream arrives in, the rest is the stream (a greeting is put in front of it when the seed is
// odd, so that the frames behind it are reached). Every frame forwarded must follow the format: an id of
// at most 10, at most 4096 bytes, whole records; once the reader has given a reason to drop the client it
// is fed no more.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "network/relay.h"

namespace {

bool Whole(const unsigned char* p, unsigned long n) {
  unsigned long at = 0;
  while (at + 2 <= n) at += 2 + p[at + 1];
  return at == n;
}

void Forwarded(void*, int id, const unsigned char* payload, unsigned long n) {
  if (id < 0 || id > 10 || n > lvnet_frame_max || !Whole(payload, n)) __builtin_trap();
}

}  // namespace

int fuzz_relay(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  unsigned piece_seed = data[0];
  std::vector<unsigned char> stream;
  if (data[0] & 1) stream.assign(lvnet_greeting, lvnet_greeting + 8);
  stream.insert(stream.end(), data + 1, data + size);
  lvnet_relay_reader reader;
  for (size_t at = 0; at < stream.size();) {
    piece_seed = piece_seed * 1103515245u + 12345u;
    const size_t k = std::min<size_t>(1 + (piece_seed >> 16) % 600, stream.size() - at);
    if (lvnet_relay_feed(reader, stream.data() + at, k, Forwarded, nullptr)) break;  // dropped here
    if (reader.frames.have > lvnet_frame_max || reader.have_greeting > 8) __builtin_trap();
    at += k;
  }
  return 0;
}
