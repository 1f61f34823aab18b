// The synthesizer's settings text and value texts (dump, restore, printval, scanval of its
// operations table). The engine keeps no control values: the host passes them in.
//
// `self` describes the synthesizer's controls: its info (control count), ctlinfo (types, names
// with effect prefixes, defaults) and selinfo (patch names, effect value names). The synthesizer's
// table entries call these with &synth_plugin_ops, for example
//   synth_dump(h, preset, vals, text) = settings_dump(&synth_plugin_ops, preset, vals, text, size).
#pragma once
#include <cstddef>
#include <cstdint>

#include "synth/aplug.h"

// Bounded by size (no terminator); returns the full length, so a first call with no text measures.
// A buffer of aplug_text_max(control count) bytes always suffices.
size_t settings_dump(const aplug_ops *self, const char *preset, const int32_t *vals, char *text, size_t size);
// Preset name buffer of 48 bytes; every value first set to its default.
size_t settings_restore(const aplug_ops *self, char *preset, int32_t *vals, const char *text, size_t len);
void settings_printval(const aplug_ops *self, int32_t ctl, int32_t val, char *text);
int settings_scanval(const aplug_ops *self, int32_t ctl, int32_t *val, const char *text);
