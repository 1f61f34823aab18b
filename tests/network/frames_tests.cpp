// The frame reader over streams cut anywhere, the sender's cut of pending bytes, and a randomized pass of
// both with the record walk.
#include <gtest/gtest.h>

#include <random>

#include "network/frames.h"
#include "network/records.h"
#include "relay.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Frames = std::vector<std::pair<int, Bytes>>;

// The callback given to lvnet_frames_feed: user must point to a Frames list, which gets its own
// copy of the payload. With n at 0 an empty payload is still recorded, so empty frames count too.
void Keep(void* user, int id, const unsigned char* p, unsigned long n) {
  static_cast<Frames*>(user)->emplace_back(id, Bytes(p, p + n));
}

// Feeds `stream` in pieces of the given sizes (cycled); -1 at an oversize header.
int Feed(lvnet_frames& r, const Bytes& stream, const std::vector<std::size_t>& pieces, Frames& out, unsigned* big) {
  // The last piece is clipped to what is left of the stream, and i runs on so that the sizes
  // repeat. The list of sizes must not be empty, and a list of zeros would never advance.
  for (std::size_t at = 0, i = 0; at < stream.size(); ++i) {
    const std::size_t k = std::min(pieces[i % pieces.size()], stream.size() - at);
    if (lvnet_frames_feed(r, stream.data() + at, k, Keep, &out, big) != 0) return -1;
    at += k;
  }
  return 0;
}

}  // namespace

TEST(Frames, PiecesOfAnySizeGiveWholeFrames) {
  // The payloads include both ends of the accepted range, 4096 bytes and none. Id 513 is 2 * 256 +
  // 1, so it needs both id bytes, and swapping them would give 258.
  const Bytes a = {0, 3, 0x90, 60, 100}, b(4096, 7);
  Bytes stream = Frame(2, a);
  const Bytes fb = Frame(513, b), empty = Frame(4, {});
  stream.insert(stream.end(), fb.begin(), fb.end());
  stream.insert(stream.end(), empty.begin(), empty.end());
  // Single bytes split every header, 3, 1, 7 shifts the cuts from frame to frame, and 100000 hands
  // over the whole stream in one call, which must then deliver three frames.
  for (const std::vector<std::size_t>& pieces : {std::vector<std::size_t>{1}, {3, 1, 7}, {100000}}) {
    lvnet_frames r;
    Frames got;
    ASSERT_EQ(Feed(r, stream, pieces, got, nullptr), 0);
    EXPECT_EQ(got, (Frames{{2, a}, {513, b}, {4, {}}})) << pieces[0];
    EXPECT_FALSE(lvnet_frames_partial(r));
  }
}

TEST(Frames, HeaderPastTheLimitIsRefused) {
  lvnet_frames r;
  Frames got;
  unsigned big = 0;
  // The length is in the last two bytes, low byte first: 0x01 + 0x10 * 256 = 4097, one past the
  // limit. The refusal must come from the header alone, as no payload follows.
  const Bytes head = {1, 0, 0x01, 0x10};  // 4097
  EXPECT_EQ(lvnet_frames_feed(r, head.data(), head.size(), Keep, &got, &big), -1);
  EXPECT_EQ(big, 4097u);
  EXPECT_TRUE(got.empty());
}

TEST(Frames, HalfAFrameIsHeldNotDelivered) {
  lvnet_frames r;
  Frames got;
  const Bytes f = Frame(1, {0, 3, 0x90, 60, 100});
  // All but the last byte is fed, so the header and four of the five payload bytes are in and the
  // frame must still be held back.
  lvnet_frames_feed(r, f.data(), f.size() - 1, Keep, &got, nullptr);
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(lvnet_frames_partial(r));
}

TEST(Frames, PendingBytesAreCutAtRecordBoundaries) {
  Bytes pending;
  std::mt19937 rng(7);
  // A record takes at most 2 + 255 = 257 bytes and is added only while the size is under the limit
  // less 300, so the buffer ends at least 44 bytes below the limit.
  while (pending.size() < EC_pending_limit - 300) {
    const std::size_t len = rng() % 256;
    pending.push_back(0);
    pending.push_back(static_cast<unsigned char>(len));
    for (std::size_t i = 0; i < len; ++i) pending.push_back(static_cast<unsigned char>(rng() % 128));
  }
  Bytes joined;
  for (std::size_t at = 0; at < pending.size();) {
    const std::size_t n = lvnet_frame_cut(pending.data() + at, pending.size() - at);
    // A cut of 0 would leave the position where it is and the loop would never end, hence an
    // assertion.
    ASSERT_GT(n, 0u);
    ASSERT_LE(n, lvnet_frame_max);
    std::size_t walked = 0;
    EC_walk(pending.data() + at, n, [](void* w, unsigned char, const unsigned char*, std::size_t len) {
      *static_cast<std::size_t*>(w) += 2 + len;
    }, &walked);
    // The walk adds 2 + len for each record it reports, so a record of 3 data bytes counts 5. The
    // sum reaches n only if the last record in the frame is whole.
    EXPECT_EQ(walked, n) << "a frame ends at a record boundary";
    joined.insert(joined.end(), pending.begin() + long(at), pending.begin() + long(at + n));
    at += n;
  }
  EXPECT_EQ(joined, pending);
}

// Random streams of frames, some of whose records are damaged, cut at random points: the reader never
// holds more than one frame, every frame comes out whole and in order, and the walk files only complete
// messages.
TEST(Frames, RandomStreamsThroughReaderAndWalk) {
  // The seeds are fixed and mt19937 gives the same sequence everywhere, so the seed printed with a
  // failure is enough to repeat it.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    Frames sent;
    Bytes stream;
    for (int f = 0; f < 30; ++f) {
      Bytes payload;
      const std::size_t target = rng() % 4097;
      // Room for the two header bytes is checked first and len is clipped to the rest, so the
      // payload never passes its target: at 5 bytes of 10, len is at most 3.
      while (payload.size() + 2 < target) {
        const unsigned char type = static_cast<unsigned char>(rng() % 4);
        std::size_t len = std::min<std::size_t>(rng() % 8, target - payload.size() - 2);
        payload.push_back(type);
        // About one record in ten states a random length while len bytes follow, so the walk may
        // lose the true boundaries from there on.
        payload.push_back(static_cast<unsigned char>(rng() % 10 == 0 ? rng() % 256 : len));  // some lie
        for (std::size_t i = 0; i < len; ++i) payload.push_back(static_cast<unsigned char>(rng() % 256));
      }
      payload.resize(std::min<std::size_t>(payload.size(), lvnet_frame_max));
      sent.emplace_back(int(rng() % 12), payload);
      const Bytes fr = Frame(sent.back().first, payload);
      stream.insert(stream.end(), fr.begin(), fr.end());
    }
    lvnet_frames r;
    Frames got;
    std::size_t at = 0;
    while (at < stream.size()) {
      // Pieces of 1 to 5000 bytes can end inside a header or span several frames.
      const std::size_t k = std::min<std::size_t>(1 + rng() % 5000, stream.size() - at);
      ASSERT_EQ(lvnet_frames_feed(r, stream.data() + at, k, Keep, &got, nullptr), 0);
      ASSERT_LE(r.have, lvnet_frame_max);
      at += k;
    }
    ASSERT_EQ(got, sent) << "seed " << seed;

    std::vector<Bytes> midi;
    std::mutex mtx, mtx_names;
    EC_name_list names;
    const EC_inbox box{&midi, &mtx, &names, &mtx_names};
    // With damaged records the number of messages that survive can't be foretold, so the checks
    // below test only what must hold for whatever was filed: complete messages, valid names and a
    // bounded list.
    for (const auto& f : got) EC_file_frame(box, 11, 11, f.first, f.second.data(), f.second.size());
    for (const Bytes& m : midi) EXPECT_TRUE(EC_midi_complete(m.data(), m.size())) << "seed " << seed;
    for (const auto& e : names)
      EXPECT_TRUE(EC_name_valid(reinterpret_cast<const unsigned char*>(e.first.data()), e.first.size()));
    EXPECT_LE(midi.size(), EC_in_limit);
  }
}
