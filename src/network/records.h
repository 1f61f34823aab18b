#pragma once
// The records of a frame's payload: type (1 byte), len (1 byte), len bytes. Type 0 carries one MIDI
// message, type 1 a musician's name text; other types are skipped.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

constexpr unsigned char EC_record_midi = 0;
constexpr unsigned char EC_record_name = 1;
constexpr std::size_t EC_record_max = 255;      // bytes a record can carry
constexpr std::size_t EC_pending_limit = 16384;  // pending bytes kept while no frame leaves
constexpr std::size_t EC_in_limit = 256;         // received messages waiting for the audio thread
constexpr std::size_t EC_names_limit = 64;       // musicians listed

using EC_name_list = std::vector<std::pair<std::string, int>>;  // (name text, age in presence passes)

// Calls record(user, type, bytes, len) for every whole record from the start of the payload; a record
// whose head or bytes would run past its end ends the walk and is dropped.
void EC_walk(const unsigned char* payload, std::size_t n,
             void (*record)(void* user, unsigned char type, const unsigned char* bytes, std::size_t len), void* user);

// One complete MIDI message: a channel message of its status's length, or F0 ... F7; data bytes below 0x80.
bool EC_midi_complete(const unsigned char* bytes, std::size_t n);
// A name that can be shown: not empty, valid UTF-8, no control characters.
bool EC_name_valid(const unsigned char* bytes, std::size_t n);
// The longest start of `text` of at most `limit` bytes that does not split a UTF-8 sequence.
std::size_t EC_utf8_cut(const std::string& text, std::size_t limit);

// Appends one record to the pending bytes unless it is too long or would pass EC_pending_limit; appends
// within the buffer's reserved room only, so it allocates nothing once the buffer is reserved to the limit.
bool EC_append_record(std::vector<unsigned char>& pending, unsigned char type, const unsigned char* bytes,
                      std::size_t n);

// Where a received frame's records go: MIDI for the audio thread, names for the users list, each capped,
// what does not fit dropped and counted.
struct EC_inbox {
  std::vector<std::vector<unsigned char>>* midi = nullptr;
  std::mutex* mtx_midi = nullptr;
  EC_name_list* names = nullptr;
  std::mutex* mtx_names = nullptr;
  std::atomic<unsigned>* dropped_midi = nullptr;   // messages not taken: the audio side's list was full
  std::atomic<unsigned>* dropped_names = nullptr;  // new musicians not listed: the list was full
};
// Files one frame from `sender`: id_input 10 takes nothing, 0..9 only that sender, 11 and above everyone;
// MIDI carrying one's own id_output is never taken; invalid records are skipped.
void EC_file_frame(const EC_inbox& inbox, int id_input, int id_output, int sender, const unsigned char* payload,
                   std::size_t n);

// The report of what the receiver dropped since the last one ("EC: 3 received MIDI messages dropped (list
// full)"); empty when nothing was.
std::string EC_dropped_text(unsigned midi, unsigned names);

// A received name: an equal entry gets age 0, a new one is appended with age 0 while the list has room.
// Returns false when it was dropped. Caller holds the list's mutex.
bool EC_enter_name(EC_name_list& names, std::string text);
// The presence pass's ageing: lists every entry (text and line feed) into `text`, ages each by one and
// removes those that were already aged before. Caller holds the list's mutex.
void EC_age_names(EC_name_list& names, std::string& text);
