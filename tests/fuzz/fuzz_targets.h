// The fuzz targets: one function per reader of outside bytes. Each builds into its own libFuzzer binary
// (fuzz_entry.cpp) and into the replay test, which runs the kept inputs of tests/fuzz/regressions/.
// A target returns 0; a fault it finds is a sanitizer report, or abort() when a check of its own fails.
#pragma once
#include <cstddef>
#include <cstdint>

int fuzz_lists(const uint8_t *data, size_t size);     // list text forms
int fuzz_bank(const uint8_t *data, size_t size);      // bank configuration, on a copy of the default bank
int fuzz_settings(const uint8_t *data, size_t size);  // the synthesizer's settings text
int fuzz_midi(const uint8_t *data, size_t size);      // synthesizer MIDI bytes between short renders
int fuzz_state(const uint8_t *data, size_t size);     // the plug-in state, guard then JUCE's reader
int fuzz_composition(const uint8_t *data, size_t size);      // the composer's composition file
int fuzz_network_frames(const uint8_t *data, size_t size);   // the link's frame reader, on a cut stream
int fuzz_network_records(const uint8_t *data, size_t size);  // the link's record walk of one frame
int fuzz_relay(const uint8_t *data, size_t size);            // the forwarding server's reading of a client
int fuzz_temperament_file(const uint8_t *data, size_t size); // the temperament-list file's import

// The bank folder the targets read (the build's default bank).
#ifndef LIRVANE_DEFAULT_BANK_DIR
#error "LIRVANE_DEFAULT_BANK_DIR must name the default bank's folder"
#endif
