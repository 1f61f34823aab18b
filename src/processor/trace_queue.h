#pragma once
// Lines that the audio thread must report although no trace switch is on (a busy list, a consumed
// MIDI-control event, a received position code, a refused note) are formatted into fixed slots of a
// lock-free ring and printed later by the message thread, so the audio thread never allocates or waits
// on an output stream. One producer (the instance's audio thread) and one consumer (the message thread).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ostream>

class Trace_queue {
 public:
  static constexpr int capacity = 256;
  static constexpr int text_size = 160;

  // Formats one line (printf conventions, no line end) into a free slot; when the ring is full the line
  // is dropped and counted. `to_err`: the line belongs on the standard error stream.
  bool Printf(bool to_err, const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 3, 4)))
#endif
      ;
  // A line made of `prefix` and the description of a short MIDI message, which the printing thread
  // writes (describing a message needs the framework's text, which allocates).
  bool Push_midi(const char* prefix, const unsigned char* bytes, std::size_t n);

  // Consumer side: prints every waiting line (standard output or error, each with a line end) and then,
  // when lines were lost, how many. Returns the number of lines printed.
  int Print_pending(std::ostream& out, std::ostream& err);
  int Dropped() const { return dropped.load(std::memory_order_relaxed); }

 private:
  struct Line {
    char text[text_size];
    unsigned char midi[3];
    std::uint8_t n_midi;
    std::uint8_t to_err;
  };
  Line* Claim();           // the free slot at the write end, or null (counted) when full
  void Publish();          // makes the claimed slot visible to the consumer
  Line lines[capacity];
  std::atomic<std::uint32_t> head{0};  // next slot to read (consumer)
  std::atomic<std::uint32_t> tail{0};  // next slot to write (producer)
  std::atomic<int> dropped{0};
  int dropped_reported = 0;            // consumer side
};
