#pragma once
// Storage of the MIDI messages that the audio thread builds and passes on. Every message is a byte vector;
// rather than allocating one per message and freeing it at the end of the block, each thread keeps the
// storage of the messages it has finished with and reuses it, so a block allocates nothing once the first
// blocks have filled the spares. Other threads that call these functions simply keep their own spares.
#include <cstddef>
#include <initializer_list>

#include "tuning/tuning.h"

// Appends a message of n bytes to `list`.
void Append_message(Midi_list& list, const unsigned char* bytes, std::size_t n);
inline void Append_message(Midi_list& list, std::initializer_list<unsigned char> bytes) {
  Append_message(list, bytes.begin(), bytes.size());
}
// Empties `list`, keeping its messages' storage for later messages of this thread.
void Recycle_messages(Midi_list& list);
// Appends the messages of `from` to `to` without copying their bytes, and empties `from`.
void Move_messages(Midi_list& from, Midi_list& to);
// Moves at most n messages from the front of `from` to the end of `to`, keeping the rest of `from` in order.
void Move_first_messages(Midi_list& from, Midi_list& to, std::size_t n);
