// The link's frame reader and record walk on a received stream: the input's first byte seeds the sizes of
// the pieces the stream arrives in (as the socket hands them over), the rest is the stream. Every frame the
// reader gives is at most 4096 bytes and is filed as the receive callback files it; only complete MIDI
// messages and showable names may come out, within their caps.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "network/frames.h"
#include "network/records.h"

namespace {

struct Inbox {
  std::vector<std::vector<unsigned char>> midi;
  std::mutex mtx_midi, mtx_names;
  EC_name_list names;
  const EC_inbox box{&midi, &mtx_midi, &names, &mtx_names};
};

void File(void* user, int id, const unsigned char* payload, unsigned long n) {
  if (n > lvnet_frame_max) __builtin_trap();
  EC_file_frame(static_cast<Inbox*>(user)->box, 11, 5, id, payload, n);
}

}  // namespace

int fuzz_network_frames(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  unsigned piece_seed = data[0];
  Inbox inbox;
  lvnet_frames reader;
  for (size_t at = 1; at < size;) {
    piece_seed = piece_seed * 1103515245u + 12345u;
    const size_t k = std::min<size_t>(1 + (piece_seed >> 16) % 600, size - at);
    unsigned oversize = 0;
    if (lvnet_frames_feed(reader, data + at, k, File, &inbox, &oversize) != 0) {
      if (oversize <= lvnet_frame_max) __builtin_trap();
      break;  // the link ends here
    }
    if (reader.have > lvnet_frame_max || reader.have_head > 4) __builtin_trap();
    at += k;
  }
  if (inbox.midi.size() > EC_in_limit || inbox.names.size() > EC_names_limit) __builtin_trap();
  for (const auto& m : inbox.midi)
    if (!EC_midi_complete(m.data(), m.size())) __builtin_trap();
  for (const auto& e : inbox.names)
    if (!EC_name_valid(reinterpret_cast<const unsigned char*>(e.first.data()), e.first.size())) __builtin_trap();
  return 0;
}
