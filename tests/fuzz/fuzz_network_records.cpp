// The record walk of one received frame, as the receive callback runs it: the input's first three bytes
// are the receiver's input id, its output id and the frame's sender id, the rest the payload. Then the
// presence pass ages the names. Every record the walk gives lies inside the payload, and only complete
// MIDI messages and showable names are filed.
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "network/records.h"

namespace {

struct Span {
  const unsigned char* begin;
  const unsigned char* end;
};

void Check_inside(void* user, unsigned char, const unsigned char* bytes, std::size_t len) {
  const auto& s = *static_cast<Span*>(user);
  if (bytes < s.begin || bytes + len > s.end) __builtin_trap();
}

}  // namespace

int fuzz_network_records(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int id_input = data[0] % 13, id_output = data[1] % 11, sender = data[2] % 12;
  const unsigned char* payload = data + 3;
  const size_t n = size - 3;
  Span span{payload, payload + n};
  EC_walk(payload, n, Check_inside, &span);

  std::vector<std::vector<unsigned char>> midi;
  std::mutex mtx_midi, mtx_names;
  EC_name_list names;
  const EC_inbox box{&midi, &mtx_midi, &names, &mtx_names};
  EC_file_frame(box, id_input, id_output, sender, payload, n);
  if (id_input == 10 && (!midi.empty() || !names.empty())) __builtin_trap();
  if (sender == id_output && !midi.empty()) __builtin_trap();
  for (const auto& m : midi)
    if (!EC_midi_complete(m.data(), m.size())) __builtin_trap();
  std::string text;
  EC_age_names(names, text);
  EC_age_names(names, text);
  if (!names.empty()) __builtin_trap();  // nothing refreshed them
  return 0;
}
