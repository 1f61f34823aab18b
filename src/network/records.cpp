/*
 * Packs and unpacks the records in a frame's payload: a type byte, a length byte, then that many
 * bytes. Incoming frames are filtered by sender, walked into a local Filing that keeps only
 * well-formed entries, and then moved into the shared lists under their locks. Outgoing records
 * are appended to a pending buffer. The name functions and the append take no lock themselves, so
 * callers sharing those lists must hold it.
 */
#include "network/records.h"

#include <algorithm>

void EC_walk(const unsigned char* payload, std::size_t n,
             void (*record)(void* user, unsigned char type, const unsigned char* bytes, std::size_t len), void* user) {
  std::size_t at = 0;
  while (at + 2 <= n) {
    const std::size_t len = payload[at + 1];
    // A record running past the end stops the walk, but those before it stand. In a 5-byte payload
    // with lengths 1 and 4, the first is delivered and the second would need 9 bytes.
    if (at + 2 + len > n) return;
    record(user, payload[at], payload + at + 2, len);
    at += 2 + len;
  }
}

bool EC_midi_complete(const unsigned char* bytes, std::size_t n) {
  if (n == 0) return false;
  const unsigned char status = bytes[0];
  if (status == 0xF0) {
    if (n < 2 || bytes[n - 1] != 0xF7) return false;
    // System exclusive: only data bytes may lie between F0 and F7, though there may be none.
    return std::all_of(bytes + 1, bytes + n - 1, [](unsigned char b) { return b < 0x80; });
  }
  if (status < 0x80 || status >= 0xF0) return false;
  const unsigned kind = status & 0xF0;
  // Program change and channel pressure carry one data byte, the other channel messages two.
  // Running status is refused, as the first byte must be a status.
  const std::size_t length = kind == 0xC0 || kind == 0xD0 ? 2 : 3;
  return n == length && std::all_of(bytes + 1, bytes + n, [](unsigned char b) { return b < 0x80; });
}

bool EC_name_valid(const unsigned char* b, std::size_t n) {
  if (n == 0) return false;
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = b[i];
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) return false;
      ++i;
      continue;
    }
    std::size_t more;
    unsigned long cp;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The n - i bytes left include the lead byte, so there must be more than the continuation
    // count.
    if (n - i <= more) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      if ((b[i + k] & 0xC0) != 0x80) return false;
      cp = cp << 6 | (b[i + k] & 0x3F);
    }
    // Smallest code point for each continuation count, which refuses overlong forms: E0 81 81
    // decodes to 0x41, below 0x800.
    const unsigned long least[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x80 && cp <= 0x9F) return false;  // C1 controls
    i += more + 1;
  }
  return true;
}

// Steps back from the limit to the start of a character, so none is split. For bytes 61 C3 A9 and
// limit 2, the byte at 2 is a continuation, so the cut is 1.
std::size_t EC_utf8_cut(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t at = limit;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

bool EC_append_record(std::vector<unsigned char>& pending, unsigned char type, const unsigned char* bytes,
                      std::size_t n) {
  // All or nothing: a partial record would make the reader take later bytes for the wrong fields.
  if (n > EC_record_max || pending.size() + 2 + n > EC_pending_limit) return false;
  pending.push_back(type);
  pending.push_back(static_cast<unsigned char>(n));
  pending.insert(pending.end(), bytes, bytes + n);
  return true;
}

namespace {

struct Filing {
  bool take_midi;
  std::vector<std::vector<unsigned char>> midi;
  std::vector<std::string> names;
};

void File_record(void* user, unsigned char type, const unsigned char* bytes, std::size_t len) {
  auto& f = *static_cast<Filing*>(user);
  if (type == EC_record_midi && f.take_midi && EC_midi_complete(bytes, len))
    f.midi.emplace_back(bytes, bytes + len);
  else if (type == EC_record_name && EC_name_valid(bytes, len))
    f.names.emplace_back(reinterpret_cast<const char*>(bytes), len);
}

}  // namespace

void EC_file_frame(const EC_inbox& inbox, int id_input, int id_output, int sender, const unsigned char* payload,
                   std::size_t n) {
  // An input id of 10 takes nothing, a lower one only that sender, a higher one every sender.
  if (id_input == 10 || (id_input < 10 && id_input != sender) || n == 0) return;
  // MIDI from a sender with our own output id is left out, but its names are still listed.
  Filing f{sender != id_output, {}, {}};
  EC_walk(payload, n, File_record, &f);
  unsigned dropped_midi = 0, dropped_names = 0;
  if (!f.midi.empty() && inbox.midi && inbox.mtx_midi) {
    std::lock_guard<std::mutex> lock(*inbox.mtx_midi);
    for (auto& m : f.midi) {
      // A full list keeps its older messages and the new ones are only counted.
      if (inbox.midi->size() < EC_in_limit)
        inbox.midi->push_back(std::move(m));
      else
        ++dropped_midi;
    }
  }
  if (!f.names.empty() && inbox.names && inbox.mtx_names) {
    std::lock_guard<std::mutex> lock(*inbox.mtx_names);
    for (auto& s : f.names)
      if (!EC_enter_name(*inbox.names, std::move(s))) ++dropped_names;
  }
  if (dropped_midi && inbox.dropped_midi) inbox.dropped_midi->fetch_add(dropped_midi);
  if (dropped_names && inbox.dropped_names) inbox.dropped_names->fetch_add(dropped_names);
}

std::string EC_dropped_text(unsigned midi, unsigned names) {
  auto count = [](unsigned n, const char* one, const char* more) {
    return std::to_string(n) + " " + (n == 1 ? one : more);
  };
  std::string what;
  if (midi) what = count(midi, "received MIDI message", "received MIDI messages") + " dropped (list full)";
  if (names) {
    if (!what.empty()) what += ", ";
    what += count(names, "musician", "musicians") + " not listed (list of " + std::to_string(EC_names_limit) +
            " full)";
  }
  return what.empty() ? what : "EC: " + what;
}

// A known name has its age reset even when the list is full; only a new one can be refused.
bool EC_enter_name(EC_name_list& names, std::string text) {
  for (auto& entry : names)
    if (entry.first == text) {
      entry.second = 0;
      return true;
    }
  if (names.size() >= EC_names_limit) return false;
  names.emplace_back(std::move(text), 0);
  return true;
}

void EC_age_names(EC_name_list& names, std::string& text) {
  text.clear();
  for (auto& entry : names) {
    text += entry.first;
    text += '\n';
  }
  // Stale: aged before this pass. Kept by that mark alone, so adjacent stale entries go together.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A name entered at age 0 survives one pass and becomes 1; unless entered again, it is dropped
    // by the next pass, whose text still shows it.
    if (names[i].second++ > 0) continue;
    if (kept != i) names[kept] = std::move(names[i]);
    ++kept;
  }
  names.resize(kept);
}
