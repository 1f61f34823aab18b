// The note-on and note-off groups that carry one retuned note on its own output channel.
#include <cmath>

#include "processor/PluginProcessor.h"
#include "processor/message_storage.h"
#include "processor/note_messages.h"

// Builds each note's group in the order a receiving instance needs. Position and identity come
// first, because its note-on uses the announced mode once and then clears it; bend and breath
// follow, and the note-on closes the group. Modes other than 0 and 1 send no position. The
// note-off group announces the identity again for the same reason.
void Processor::Add_STM_message_note_on(int mode, int ch_in, int key_in, const std::vector<int>& position, int lead,
                                        int ch_out, int key_out, int vel, double d, Midi_list& list) {
  const unsigned char n = static_cast<unsigned char>(ch_out & 0x0F);
  // A position shorter than N_primes is filled with zero exponents, so the receiver's earlier
  // values are overwritten.
  auto exponent = [&](int i) { return Exponent_byte(i < int(position.size()) ? position[i] : 0); };
  if (mode == 0) {
    // Must lead: value 3 makes the receiver take the exponents whatever its own form, and store
    // the bend and ignore the breath that follow.
    Append_message(list, {static_cast<unsigned char>(0xB0 + n), 14, 3});
    for (int i = 0; i < N_primes; ++i) Append_message(list, {static_cast<unsigned char>(0xB0 + n), code_Midi_Ln[i], exponent(i)});
    Append_message(list, {static_cast<unsigned char>(0xB0 + n), 15, Data_byte(ch_in)});
    Append_message(list, {static_cast<unsigned char>(0xB0 + n), 35, Data_byte(key_in)});
    Append_message(list, {static_cast<unsigned char>(0xB0 + n), 41, Data_byte(lead)});
  } else if (mode == 1) {
    // Four header bytes, the exponents and 0xF7: the receiver drops any other length. Input
    // channel, key and lead are not carried in this form.
    unsigned char sysex[N_primes + 5] = {0xF0, 0x7E, 0x01, n};
    for (int i = 0; i < N_primes; ++i) sysex[4 + i] = exponent(i);
    sysex[N_primes + 4] = 0xF7;
    Append_message(list, sysex, sizeof sysex);
  }
  // For d = 0.25, v is 8192 + 1024 = 9216, sent as low byte 0 and high byte 72.
  const int v = Switch_value(tuning->opt_no_pitchbend) == 1 ? 8192 : Bend_value(d);
  Append_message(list, {static_cast<unsigned char>(0xE0 + n), static_cast<unsigned char>(v % 128),
                        static_cast<unsigned char>(v / 128)});
  Append_message(list, {static_cast<unsigned char>(0xB0 + n), 2, Data_byte(vel)});
  Append_message(list, {static_cast<unsigned char>(0x90 + n), Data_byte(key_out), Data_byte(vel)});
}

void Processor::Add_STM_message_note_on(int ch_in, const std::vector<int>& position, int lead, int vel,
                                        Midi_list& list) {
  // The position counts from X0, not from the movable reference X_ref.
  const double pitch = lattice->X0 + Pitch_x(position);
  const int key_out = static_cast<int>(std::floor(pitch + 0.5));
  // Rounding leaves a bend of at most half a semitone: pitch 63.75 gives key 64 and d = -0.25. The
  // rounded key also serves as the announced input key.
  Add_STM_message_note_on(0, ch_in, key_out, position, lead, 0, key_out, vel, pitch - key_out, list);
}

void Processor::Add_STM_message_note_off(int mode, int ch_in, int key_in, int ch_out, int key_out, Midi_list& list) {
  const unsigned char n = static_cast<unsigned char>(ch_out & 0x0F);
  if (mode == 0) {
    Append_message(list, {static_cast<unsigned char>(0xB0 + n), 14, 3});
    Append_message(list, {static_cast<unsigned char>(0xB0 + n), 15, Data_byte(ch_in)});
    Append_message(list, {static_cast<unsigned char>(0xB0 + n), 35, Data_byte(key_in)});
  }
  Append_message(list, {static_cast<unsigned char>(0xB0 + n), 2, 0});
  // Data_byte limits the key exactly as the note-on did, so the two still match for a key outside
  // 0..127.
  Append_message(list, {static_cast<unsigned char>(0x80 + n), Data_byte(key_out), 127});
}
