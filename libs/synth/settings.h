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

#define SYNTH_NOWNCTLS 5  // patch, volume, pan, reverb, chorus; the effects' controls follow

// The effect that control index ctl of the synthesizer belongs to (saturation, reverb, chorus in
// that order from index 5 on): its table, key prefix ("sat_", "rev_", "cho_") and own index.
// 0 for the synthesizer's own controls and for indices beyond every effect.
int synth_fx_route(int32_t ctl, const aplug_ops **fx, const char **prefix, int32_t *fxctl);
// The record of an effect control as the synthesizer reports it: the prefixed name, no label, and
// the reverb's "mix" with default 127. Leaves ci untouched but for an empty label when ctl is not
// an effect control.
void synth_fx_ctlinfo(int32_t ctl, aplug_ctlinfo *ci);

// Bounded by size (no terminator); returns the full length, so a first call with no text measures.
// A buffer of aplug_text_max(control count) bytes always suffices.
size_t settings_dump(const aplug_ops *self, const char *preset, const int32_t *vals, char *text, size_t size);
// Preset name buffer of 48 bytes; every value first set to its default.
size_t settings_restore(const aplug_ops *self, char *preset, int32_t *vals, const char *text, size_t len);
void settings_printval(const aplug_ops *self, int32_t ctl, int32_t val, char *text);
int settings_scanval(const aplug_ops *self, int32_t ctl, int32_t *val, const char *text);
