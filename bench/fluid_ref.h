// FluidSynth as the voices' reference: the benchmark's own wave in a minimal SoundFont of the same
// six programs (one layer, two a cent apart, the same through a resonant low-pass, two at one
// pitch), at 48 kHz with reverb and chorus off. For measuring only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct _fluid_synth_t;
struct _fluid_hashtable_t;

struct FluidRef {
    _fluid_hashtable_t *settings;
    _fluid_synth_t *synth;
    std::string path;  // the SoundFont, removed with the instance
    std::vector<float> l, r;
    FluidRef(int interpolation, int32_t block);
    ~FluidRef();
    void send(const std::vector<uint8_t> &midi);  // note-ons, note-offs and program changes only
    void run();
    int voices() const;  // sounding
};
