// The three test sequences (pitch bend on two channels, breath, expression) that let the user check how
// a synthesizer follows them, and the block loop's load meter.
#include <algorithm>
#include <cmath>

#include "processor/PluginProcessor.h"
#include "processor/message_storage.h"

namespace {

struct Row {
  double at;       // the step: floor(at * B + plus)
  double plus;
  unsigned char bytes[3][3];
  int count;
  const char* trace;  // printed with the processor's trace switch (pitch-bend test only)
};

const Row pitch_bend_rows[] = {
    {0, 1, {{0xE0, 0x00, 0x40}}, 1, "Pitch wheel 1"},
    {0, 2, {{0x90, 0x3C, 0x64}}, 1, "note on 1"},
    {1, 0, {{0x80, 0x3C, 0x00}}, 1, "note off 1"},
    {0.5, 0, {{0xE1, 0x00, 0x00}}, 1, "Pitch wheel 2"},
    {0.5, 1, {{0x91, 0x3E, 0x64}}, 1, "note on 2"},
    {0.95, 0, {{0x81, 0x3E, 0x00}}, 1, "note off 2"},
};

// The breath and expression tests differ only by their controller.
const Row breath_rows[] = {
    {0, 1, {{0xB0, 0x02, 0x32}, {0xE0, 0x00, 0x40}, {0x90, 0x3C, 0x32}}, 3, nullptr},
    {1, 0, {{0x80, 0x3C, 0x32}}, 1, nullptr},
    {0.2, 0, {{0xB1, 0x02, 0x32}, {0xE1, 0x00, 0x40}, {0x91, 0x43, 0x32}}, 3, nullptr},
    {0.7, 0, {{0xB1, 0x02, 0x64}}, 1, nullptr},
    {0.95, 0, {{0x81, 0x43, 0x00}}, 1, nullptr},
};
const Row expression_end = {0.95, 0, {{0x81, 0x43, 0x00}, {0xB0, 0x0B, 0x7F}, {0xB1, 0x0B, 0x7F}}, 3, nullptr};

bool Is_note_on(const unsigned char* b) { return (b[0] & 0xF0) == 0x90; }
bool Is_note_off(const unsigned char* b) { return (b[0] & 0xF0) == 0x80; }
bool Same_note(const unsigned char* a, const unsigned char* b) {
  return (a[0] & 0x0F) == (b[0] & 0x0F) && a[1] == b[1];
}

// Adds the rows of step c and advances c; a run covers the steps 1 to floor(B) + 1. A run that starts while
// an earlier one still holds notes (the button clicked again) first ends them with their own note-offs.
template <std::size_t N>
void Run(std::atomic<int>& counter, Test_notes& held, const Row (&rows)[N], int controller, Midi_list& block,
         double B, Trace_queue* traces) {
  const int c = counter.load(std::memory_order_relaxed);
  if (c <= 0) return;
  if (c == 1) {
    for (int i = 0; i < held.count; ++i) Append_message(block, held.off[i], 3);
    held.count = 0;
  }
  for (std::size_t r = 0; r < N; ++r) {
    // The expression test ends by setting expression back to 127 on both channels.
    const Row& row = controller == 11 && r + 1 == N ? expression_end : rows[r];
    if (c != static_cast<int>(std::floor(row.at * B + row.plus))) continue;
    if (row.trace && traces) traces->Printf(false, "%s", row.trace);
    for (int i = 0; i < row.count; ++i) {
      unsigned char b[3] = {row.bytes[i][0], row.bytes[i][1], row.bytes[i][2]};
      if ((b[0] & 0xF0) == 0xB0 && b[1] == 2) b[1] = static_cast<unsigned char>(controller);
      Append_message(block, b, 3);
      if (Is_note_on(b)) {
        // Its note-off is the table's own, velocity included.
        for (const Row& later : rows)
          for (int j = 0; j < later.count; ++j)
            if (Is_note_off(later.bytes[j]) && Same_note(later.bytes[j], b) && held.count < Test_notes::capacity)
              std::copy(later.bytes[j], later.bytes[j] + 3, held.off[held.count++]);
      } else if (Is_note_off(b)) {
        int kept = 0;
        for (int k = 0; k < held.count; ++k)
          if (!Same_note(held.off[k], b)) std::copy(held.off[k], held.off[k] + 3, held.off[kept++]);
        held.count = kept;
      }
    }
  }
  counter.store(c + 1 == static_cast<int>(std::floor(B + 2)) ? 0 : c + 1, std::memory_order_relaxed);
}

}  // namespace

void Processor::Test_sequences(Midi_list& block, double fs, int n) {
  if (fs <= 0.0 || n <= 0) return;
  const double B = fs / n;
  Trace_queue* traces = verbose ? &trace_queue : nullptr;
  // The test page starts a sequence by setting its counter under the tuning lock.
  std::lock_guard<std::mutex> lock(mtx_tuning1);
  Run(test_pitch_bend, test_held[0], pitch_bend_rows, 2, block, B, traces);
  Run(test_breath, test_held[1], breath_rows, 2, block, B, nullptr);
  Run(test_expression, test_held[2], breath_rows, 11, block, B, nullptr);
}

void Processor::Start_test(std::atomic<int>& counter) {
  std::lock_guard<std::mutex> lock(mtx_tuning1);
  counter.store(1, std::memory_order_relaxed);
}

void Processor::Load_meter(std::chrono::steady_clock::time_point start, double fs, int n) {
  if (fs <= 0.0 || n <= 0) return;
  const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double d = n / fs;
  Tuning& u = *tuning1;
  const double ratio = std::min(1.0, t / d);
  if (ratio > u.latency) u.latency = ratio;
  const bool full = u.latency_count >= 999;
  ++u.latency_count;
  u.latency_sum += t;
  if (full) {
    u.latency_mean = u.latency_sum / (1000.0 * d);
    u.latency_count = 0;
    u.latency_sum = 0.0;
  }
}
