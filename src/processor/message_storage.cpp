#include "processor/message_storage.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// Spares beyond this many are freed: they came from producers' bursts, not from steady blocks.
constexpr std::size_t spare_limit = 4096;
constexpr std::size_t message_reserve = 16;  // room for the 13-byte position SysEx

Midi_list& Spares() {
  thread_local Midi_list spares = [] {
    Midi_list l;
    l.reserve(spare_limit);
    return l;
  }();
  return spares;
}

}  // namespace

void Append_message(Midi_list& list, const unsigned char* bytes, std::size_t n) {
  Midi_list& spares = Spares();
  Midi_message m;
  if (!spares.empty()) {
    m = std::move(spares.back());
    spares.pop_back();
  }
  if (m.capacity() < n) m.reserve(n > message_reserve ? n : message_reserve);
  m.assign(bytes, bytes + n);
  list.push_back(std::move(m));
}

void Recycle_messages(Midi_list& list) {
  Midi_list& spares = Spares();
  // Only storage that fits any message of up to message_reserve bytes is kept: a two-byte program change
  // that another thread made would otherwise come back to carry a controller and allocate.
  for (Midi_message& m : list)
    if (spares.size() < spare_limit && m.capacity() >= message_reserve) spares.push_back(std::move(m));
  list.clear();
}

void Move_first_messages(Midi_list& from, Midi_list& to, std::size_t n) {
  n = std::min(n, from.size());
  for (std::size_t i = 0; i < n; i++) to.push_back(std::move(from[i]));
  from.erase(from.begin(), from.begin() + std::ptrdiff_t(n));
}

void Move_messages(Midi_list& from, Midi_list& to) { Move_first_messages(from, to, from.size()); }
