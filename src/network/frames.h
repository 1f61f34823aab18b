#pragma once
// The frame reader: bytes of the stream, cut anywhere, in; whole frames out. It holds at most one frame
// (a 4-byte header and lvnet_frame_max payload bytes), so a peer can make it hold no more.
#include <cstddef>

#include "network/lvnet.h"

struct lvnet_frames {
  unsigned char head[4] = {};
  std::size_t have_head = 0;  // header bytes read of the current frame
  std::size_t n = 0;          // its payload length, once the header is whole
  std::size_t have = 0;       // payload bytes read
  unsigned char payload[lvnet_frame_max] = {};
};

// Feeds n bytes: calls callback(user, id, payload, length) for each frame they complete. Returns 0, or -1
// at a header announcing more than lvnet_frame_max bytes (its length in *oversize); the reader must not be
// fed again after that.
int lvnet_frames_feed(lvnet_frames& r, const unsigned char* bytes, std::size_t n, lvnet_callback callback, void* user,
                      unsigned* oversize);
// Whether part of a frame has been read.
inline bool lvnet_frames_partial(const lvnet_frames& r) { return r.have_head > 0; }

// Length of the first frame to send of `n` pending bytes: the longest run of whole records of at most
// lvnet_frame_max bytes (a record that runs past the end, or a run of malformed bytes, is cut at the limit).
std::size_t lvnet_frame_cut(const unsigned char* bytes, std::size_t n);
