// The voice benchmark's bank, which the tests that hold the synthesizer's output fixed render too:
// a looped sine at key 69 (11 periods in 1200 samples); programs 0 and 1 (one layer, and two a
// cent apart, so that each voice resamples on its own; filter off), 2 and 3 (the same through a
// resonant low-pass), 4 and 5 (two layers at one pitch, filter off and resonant), 6 (one layer
// through the saturation).
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#define VOICES_LOOP 1200
#define VOICES_KEY 69

inline std::vector<int16_t> voices_sine()
{
    std::vector<int16_t> w(VOICES_LOOP);
    for (int i = 0; i < VOICES_LOOP; i++)
        w[i] = (int16_t)std::lround(20000 * std::sin(2 * M_PI * 11 * i / (double)VOICES_LOOP));
    return w;
}

// The wave as the bank's raw file holds it: 16-bit little-endian.
inline std::string voices_raw()
{
    std::string raw;
    for (int16_t v : voices_sine()) {
        raw += (char)(v & 0xFF);
        raw += (char)((v >> 8) & 0xFF);
    }
    return raw;
}

inline std::string voices_conf()
{
    const std::string lay = "wav sine\n", res = "wav sine\nfilt lowpass\ncut.base 90\nres.base 100\n";
    const std::string cent = "pitch.base 64.01\n";  // a cent above the default
    return "wav sine {\nmap key = 0:127 {\ndata \"sine.raw\"\nloop 1200\npitch 69\n}\n}\n"
           "patch 0 {\nlayer a {\n" + lay + "}\n}\n"
           "patch 1 {\nlayer a {\n" + lay + "}\nlayer b {\n" + lay + cent + "}\n}\n"
           "patch 2 {\nlayer a {\n" + res + "}\n}\n"
           "patch 3 {\nlayer a {\n" + res + "}\nlayer b {\n" + res + cent + "}\n}\n"
           "patch 4 {\nlayer a {\n" + lay + "}\nlayer b {\n" + lay + "}\n}\n"
           "patch 5 {\nlayer a {\n" + res + "}\nlayer b {\n" + res + "}\n}\n"
           "patch 6 {\nfx sat {\n}\nlayer a {\n" + lay + "output fx\n}\n}\n";
}

// The program of a case: voices beyond 64 are two layers of 64 notes.
inline uint8_t voices_program(int voices, bool resonant, bool same_pitch)
{
    const int layers = voices > 64 ? 2 : 1;
    return (uint8_t)(same_pitch ? 4 + resonant : (layers - 1) + 2 * resonant);
}

// The MIDI of a case's chord: 64 notes at most, keys within a few semitones, spread over the
// channels, `up` octaves above the wave's own key.
inline std::vector<uint8_t> voices_chord(int voices, int up, uint8_t status = 0x90)
{
    const int notes = voices > 64 ? voices / 2 : voices;
    std::vector<uint8_t> m;
    for (int n = 0; n < notes; n++)
        m.insert(m.end(), {(uint8_t)(status | (n % 16)), (uint8_t)(VOICES_KEY + 12 * up + n / 16), 100});
    return m;
}
