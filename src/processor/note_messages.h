#pragma once
// The byte encodings of the note message groups and of the position code, shared by their writers and
// by the note treatment that reads them back.
#include <array>
#include <cstddef>

// A status byte of a channel message: the kind (0x80, 0x90, 0xB0 ...) and the channel's low 4 bits.
inline unsigned char Status(int base, int channel) { return static_cast<unsigned char>(base + (channel & 0x0F)); }

// An exponent limited to -64..63 in 7-bit two's complement, and back.
inline unsigned char Exponent_byte(int e) {
  if (e < -64) e = -64;
  if (e > 63) e = 63;
  return static_cast<unsigned char>(e < 0 ? e + 128 : e);
}
inline int Exponent_of_byte(int b) { return b < 64 ? b : b - 128; }

// 8192 + the integer part of 4096 per semitone of d, limited to 0..16383 (a +-2 semitone bend range).
inline int Bend_value(double d) {
  const double v = 8192.0 + static_cast<double>(static_cast<long long>(4096.0 * d));
  return v < 0.0 ? 0 : v > 16383.0 ? 16383 : static_cast<int>(v);
}

// A key, channel, flag or velocity as a MIDI data byte: values outside 0..127 are limited to it, so a
// note far from the keyboard's middle still yields valid MIDI.
inline unsigned char Data_byte(int v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 127 ? 127 : v); }

// The release of a sounding note queued to the instance that owns it: the note-on of its input channel and
// key with velocity 48 that the toggle rule turns into its note-off, marked by a fourth byte. Marked, the
// treatment ends the note if it still sounds and otherwise drops the message, so a release that arrives after
// its note has ended never starts a new one, whatever the toggle setting.
constexpr unsigned char release_mark = 0x52;
inline std::array<unsigned char, 4> Release_bytes(int ch_in, int key_in) {
  return {Status(0x90, ch_in), static_cast<unsigned char>(key_in & 0x7F), 48, release_mark};
}
inline bool Is_release(const unsigned char* m, std::size_t n) {
  return n == 4 && (m[0] & 0xF0) == 0x90 && m[3] == release_mark;
}
