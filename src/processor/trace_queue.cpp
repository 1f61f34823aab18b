/*
 * A ring of fixed slots carries trace lines between two threads. The producer claims a slot, fills
 * it and publishes it; the consumer prints from head up to tail and frees each slot by advancing
 * head. A full ring drops the new line and counts it for the next printing.
 */
#include "processor/trace_queue.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

Trace_queue::Line* Trace_queue::Claim() {
  const std::uint32_t t = tail.load(std::memory_order_relaxed);
  // Unsigned subtraction survives wraparound: with head 4294967290 and tail 4 it gives 10 lines
  // waiting.
  if (t - head.load(std::memory_order_acquire) >= std::uint32_t(capacity)) {
    dropped.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
  }
  return &lines[t % capacity];
}

// Release order makes the filled slot visible before the new tail.
void Trace_queue::Publish() { tail.store(tail.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

bool Trace_queue::Printf(bool to_err, const char* format, ...) {
  Line* line = Claim();
  if (!line) return false;
  va_list args;
  va_start(args, format);
  std::vsnprintf(line->text, text_size, format, args);
  va_end(args);
  line->n_midi = 0;
  line->to_err = to_err ? 1 : 0;
  Publish();
  return true;
}

bool Trace_queue::Push_midi(const char* prefix, const unsigned char* bytes, std::size_t n) {
  Line* line = Claim();
  if (!line) return false;
  std::snprintf(line->text, text_size, "%s", prefix);
  line->n_midi = std::uint8_t(std::min<std::size_t>(n, sizeof line->midi));
  std::memcpy(line->midi, bytes, line->n_midi);
  line->to_err = 0;
  Publish();
  return true;
}

int Trace_queue::Print_pending(std::ostream& out, std::ostream& err) {
  int printed = 0;
  for (std::uint32_t h = head.load(std::memory_order_relaxed); h != tail.load(std::memory_order_acquire); ++h) {
    const Line& line = lines[h % capacity];
    std::ostream& os = line.to_err ? err : out;
    os << line.text;
    if (line.n_midi > 0) os << juce::MidiMessage(line.midi, line.n_midi).getDescription();
    os << '\n';
    // Advanced only once the line is written out, since the producer may then reuse the slot.
    head.store(h + 1, std::memory_order_release);
    ++printed;
  }
  const int lost = dropped.load(std::memory_order_relaxed);
  // The total is not reset: with 5 dropped and 3 already reported, this prints 2.
  if (lost != dropped_reported) {
    err << "trace lines lost (queue full): " << lost - dropped_reported << '\n';
    dropped_reported = lost;
  }
  if (printed > 0) out.flush();
  return printed;
}
