// MIDI-control commands: with scanning on, a drum pad on channel 10 and a few controllers on channel 1
// steer the tuning hands-free. A matching host event is consumed and leaves a one-shot request that the
// GUI tick carries out.
#include <atomic>

#include "processor/PluginProcessor.h"
#include "state/parameters.h"

namespace {

struct Command {
  int status, number;
  std::atomic<std::uint8_t> Parameters::*flag;
  std::atomic<int> Parameters::*value;  // null for the commands without a value
  double scale, offset;                 // value = int(v / 127 * scale + offset)
};

const Command commands[] = {
    {0x99, 44, &Parameters::req_hold, nullptr, 0, 0},
    {0xB0, 3, &Parameters::req_change_chord, nullptr, 0, 0},
    {0xB0, 17, &Parameters::req_opt_candidate, &Parameters::val_opt_candidate, 4, 0},
    {0xB0, 15, &Parameters::req_opt_avoid_same, &Parameters::val_opt_avoid_same, 3, 0},
    {0xB0, 16, &Parameters::req_best_reson, &Parameters::val_best_reson, 10, 0},
    {0xB0, 6, &Parameters::req_I_key_min, &Parameters::val_I_key_min, 48, 36},
    {0xB0, 8, &Parameters::req_I_key_max, &Parameters::val_I_key_max, 48, 48},
    {0xB0, 10, &Parameters::req_opt_restrict_D, &Parameters::val_opt_restrict_D, 10, 0},
    {0x99, 51, &Parameters::req_reset_notes, nullptr, 0, 0},
    {0x99, 49, &Parameters::req_reset_all_notes, nullptr, 0, 0},
    {0x99, 46, &Parameters::req_reset_pitch, nullptr, 0, 0},
};

}  // namespace

bool Processor::Midi_control_filter(const unsigned char* bytes, int n) {
  if (n < 2) return false;
  const int status = bytes[0], number = bytes[1], v = n > 2 ? bytes[2] : 0;
  for (const Command& command : commands) {
    if (command.status != status || command.number != number) continue;
    Parameters& p = *parameters;
    if (command.value) {
      (p.*command.value).exchange(static_cast<int>(v / 127.0 * command.scale + command.offset));
      (p.*command.flag).exchange(1);
    } else if (v >= 1 && v <= 127) {
      (p.*command.flag).exchange(1);
    }
    trace_queue.Push_midi("message skipped by midicontrol: ", bytes, std::size_t(n));
    return true;
  }
  return false;
}
