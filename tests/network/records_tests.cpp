// The record walk, the message and name checks, the filing of a received frame and the ageing of names.
#include <gtest/gtest.h>

#include "network/records.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Midi_list = std::vector<Bytes>;

struct Inbox {
  Midi_list midi;
  std::mutex mtx_midi;
  EC_name_list names;
  std::mutex mtx_names;
  std::atomic<unsigned> dropped_midi{0}, dropped_names{0};
  // The inbox owns nothing; it points at the members above. The mutexes make this struct
  // uncopyable, so the pointers cannot end up referring to another object's lists.
  const EC_inbox box{&midi, &mtx_midi, &names, &mtx_names, &dropped_midi, &dropped_names};
  void File(int id_input, int id_output, int sender, const Bytes& payload) {
    EC_file_frame(box, id_input, id_output, sender, payload.data(), payload.size());
  }
};

// Keeps the list's own order, which the comparisons rely on.
std::vector<std::string> Names(const EC_name_list& l) {
  std::vector<std::string> v;
  for (const auto& e : l) v.push_back(e.first);
  return v;
}

}  // namespace

TEST(Records, NameAndNoteOfOnePayload) {
  Inbox in;
  // Two records in ten bytes: type 1 with length 3 fills offsets 0 to 4, so the next head is read
  // at 5, type 0 with length 3.
  in.File(11, 0, 3, {1, 3, 'a', 'b', 'c', 0, 3, 0x90, 60, 100});
  EXPECT_EQ(Names(in.names), std::vector<std::string>{"abc"});
  EXPECT_EQ(in.midi, (Midi_list{{0x90, 60, 100}}));
  in.File(11, 0, 3, {1, 3, 'a', 'b', 'c'});
  EXPECT_EQ(in.names.size(), 1u) << "a name heard twice is one entry";
}

TEST(Records, WhatEachFrameGivesUp) {
  const Bytes note = {0, 3, 0x90, 60, 100};
  struct Case {
    const char* what;
    // As the rows use them: id_input 11 takes senders other than id_output, 10 takes none, and 3
    // takes sender 3 alone.
    int id_input, id_output, sender;
    Bytes payload;
    Midi_list midi;
  };
  // A bad message costs only its own record, while a length that runs past the end stops the walk.
  // With {0, 0, 0, 3, ...} the empty record spans two bytes and the note is read from offset 2. In
  // the truncated row the second head, at offset 5, promises three bytes but two are left, so only
  // the first note is filed.
  const Case cases[] = {
      {"own id: MIDI skipped, the next record read", 11, 2, 2, {0, 3, 0x90, 60, 100, 1, 1, 'x'}, {}},
      {"type 7 skipped whole", 11, 0, 3, {7, 3, 1, 2, 3, 0, 3, 0x90, 60, 100}, {{0x90, 60, 100}}},
      {"truncated last record dropped", 11, 0, 3, {0, 3, 0x90, 60, 100, 0, 3, 0x80, 60}, {{0x90, 60, 100}}},
      {"len past the end", 11, 0, 3, {0, 200, 0x90, 60, 100}, {}},
      {"len 0", 11, 0, 3, {0, 0, 0, 3, 0x90, 60, 100}, {{0x90, 60, 100}}},
      {"a data byte as status", 11, 0, 3, {0, 3, 0x10, 60, 100}, {}},
      {"status inside the data", 11, 0, 3, {0, 3, 0x90, 0x90, 100}, {}},
      {"program change of three bytes", 11, 0, 3, {0, 3, 0xC0, 5, 6}, {}},
      {"two-byte program change", 11, 0, 3, {0, 2, 0xC0, 5}, {{0xC0, 5}}},
      {"system exclusive", 11, 0, 3, {0, 4, 0xF0, 1, 2, 0xF7}, {{0xF0, 1, 2, 0xF7}}},
      {"unterminated system exclusive", 11, 0, 3, {0, 3, 0xF0, 1, 2}, {}},
      {"real-time byte", 11, 0, 3, {0, 1, 0xF8}, {}},
      {"input none takes nothing", 10, 0, 3, note, {}},
      {"input 3 takes sender 3", 3, 0, 3, note, {{0x90, 60, 100}}},
      {"input 3 drops sender 4", 3, 0, 4, note, {}},
  };
  for (const Case& c : cases) {
    // A fresh inbox for each row, so nothing filed by one row can satisfy the next.
    Inbox in;
    in.File(c.id_input, c.id_output, c.sender, c.payload);
    EXPECT_EQ(in.midi, c.midi) << c.what;
  }
}

TEST(Records, OnlyShowableNamesAreListed) {
  // The refused sequences, decoded: C0 AF would be '/', which has a one-byte form; ED A0 80 would
  // be U+D800; F4 90 80 80 would be U+110000, one past the last code point.
  const std::pair<Bytes, bool> cases[] = {
      {{'J', 'o', ' ', 'e'}, true},
      {{0xC3, 0xA9, 't', 0xC3, 0xA9}, true},             // "été"
      {{0xF0, 0x9F, 0x8E, 0xB5}, true},                  // a four-byte character
      {{}, false},
      {{'a', '\n'}, false},                              // control character
      {{'a', 0x7F}, false},
      {{0xC2, 0x85}, false},                             // C1 control
      {{0xC3}, false},                                   // cut sequence
      {{0xC0, 0xAF}, false},                             // overlong
      {{0xED, 0xA0, 0x80}, false},                       // surrogate
      {{0xF4, 0x90, 0x80, 0x80}, false},                 // past U+10FFFF
      {{0x80, 'a'}, false},                              // stray continuation
  };
  for (const auto& c : cases) EXPECT_EQ(EC_name_valid(c.first.data(), c.first.size()), c.second) << c.first.size();
  Inbox in;
  // C3 opens a two-byte character but 28 does not continue it. That name is refused, and the walk
  // still reaches the next record.
  in.File(11, 0, 3, {1, 2, 0xC3, 0x28, 1, 2, 'o', 'k'});
  EXPECT_EQ(Names(in.names), std::vector<std::string>{"ok"});
}

TEST(Records, NamesAreCutOnCharacterBoundaries) {
  // The limit of 255 is the largest length the one-byte field of a record can hold. Here it falls
  // between C3 and A9, so the cut moves back to 254 and the whole character goes.
  std::string s(254, 'a');
  s += "\xC3\xA9";  // 256 bytes, the last character across the limit
  EXPECT_EQ(EC_utf8_cut(s, 255), 254u);
  EXPECT_EQ(EC_utf8_cut("abc", 255), 3u);
  // 253 letters and a three-byte character. Cutting at 255 would keep two of its bytes, so the cut
  // steps back over both, to 253.
  s = std::string(253, 'a') + "\xE2\x82\xAC";  // ends exactly at 256
  EXPECT_EQ(EC_utf8_cut(s, 255), 253u);
}

TEST(Records, ListsAreCappedAndTheExcessCounted) {
  Inbox in;
  Bytes payload;
  // Four bytes a record, 1200 in all. The modulo keeps the data byte under 0x80; anything higher
  // would be refused as a status byte and never reach the limit.
  for (int i = 0; i < 300; ++i) payload.insert(payload.end(), {0, 2, 0xC0, static_cast<unsigned char>(i % 128)});
  // 400 bytes are exactly 100 records, so the three frames split none of them.
  for (std::size_t at = 0; at < payload.size(); at += 400)
    in.File(11, 0, 3, Bytes(payload.begin() + long(at), payload.begin() + long(std::min(at + 400, payload.size()))));
  EXPECT_EQ(in.midi.size(), EC_in_limit);
  // The 70 names all differ; a repeated one would refresh its entry instead of asking for a new
  // place.
  for (int i = 0; i < 70; ++i) {
    const std::string name = "m" + std::to_string(i);
    Bytes p = {1, static_cast<unsigned char>(name.size())};
    p.insert(p.end(), name.begin(), name.end());
    in.File(11, 0, 3, p);
  }
  EXPECT_EQ(in.names.size(), EC_names_limit);
  // Filed and dropped add up to what was sent: each refused entry is counted once.
  EXPECT_EQ(in.dropped_midi.load(), 300 - EC_in_limit);
  EXPECT_EQ(in.dropped_names.load(), 70 - EC_names_limit);
}

TEST(Records, TheDroppedReportNamesWhatWasDropped) {
  // The MIDI count comes first, then the names. A zero count leaves its part out, two zeros give
  // an empty text, and 1 takes the singular.
  const std::pair<std::pair<unsigned, unsigned>, const char*> cases[] = {
      {{0, 0}, ""},
      {{1, 0}, "EC: 1 received MIDI message dropped (list full)"},
      {{44, 0}, "EC: 44 received MIDI messages dropped (list full)"},
      {{0, 6}, "EC: 6 musicians not listed (list of 64 full)"},
      {{3, 1}, "EC: 3 received MIDI messages dropped (list full), 1 musician not listed (list of 64 full)"},
  };
  for (const auto& c : cases) EXPECT_EQ(EC_dropped_text(c.first.first, c.first.second), c.second);
}

TEST(Records, AppendStopsAtTheRecordAndBufferLimits) {
  std::vector<unsigned char> pending;
  pending.reserve(EC_pending_limit);
  const Bytes m(255, 1), too_long(256, 1);
  // Refused for its length alone, as the buffer is still empty: 256 does not fit the one-byte
  // length field.
  EXPECT_FALSE(EC_append_record(pending, 0, too_long.data(), too_long.size()));
  int n = 0;
  while (EC_append_record(pending, 0, m.data(), m.size())) ++n;
  // 255 data bytes and a two-byte head make 257. A record that does not fit whole is refused,
  // never cut, hence the rounded-down quotient.
  EXPECT_EQ(n, int(EC_pending_limit / 257));
  EXPECT_LE(pending.size(), EC_pending_limit);
  EXPECT_EQ(pending.capacity(), EC_pending_limit) << "no growth past the reserved room";
}

TEST(Presence, AgeingListsOnceMoreThenRemoves) {
  EC_name_list names;
  std::string text;
  for (const char* s : {"a", "b", "c", "d"}) EC_enter_name(names, s);
  // A pass lists every entry, drops those not heard since the pass before, and marks the rest
  // stale. Here all four are fresh, so they are listed and stay.
  EC_age_names(names, text);
  EXPECT_EQ(text, "a\nb\nc\nd\n");
  // Hearing c again refreshes it in place; the next listing keeps the order a, b, c, d.
  EC_enter_name(names, "c");  // only c is heard again
  EC_age_names(names, text);
  EXPECT_EQ(text, "a\nb\nc\nd\n") << "stale entries are listed by the pass that finds them stale";
  // Erasing while stepping through the list must not skip the entry after the erased one, or b
  // would survive behind a.
  EXPECT_EQ(Names(names), std::vector<std::string>{"c"}) << "adjacent stale entries both go";
  EC_age_names(names, text);
  EXPECT_EQ(text, "c\n");
  EXPECT_TRUE(names.empty());
}

TEST(Presence, TheRefreshedMiddleEntryStays) {
  EC_name_list names;
  std::string text;
  for (const char* s : {"a", "b", "c"}) EC_enter_name(names, s);
  // The first pass lists all three and marks them stale, the second lists them again and removes a
  // and c, and the third lists b alone. The text is replaced on each pass, not extended.
  for (int pass = 0; pass < 3; ++pass) {
    EC_enter_name(names, "b");
    EC_age_names(names, text);
  }
  EXPECT_EQ(Names(names), std::vector<std::string>{"b"});
  EXPECT_EQ(text, "b\n");
}
