// The synthesizer plug-in behind synth_plugin_ops: process-wide loading of the sound bank, its
// controls (its own five, then those of its effects) and the patch selector.
#pragma once
#include <cstdint>

#include "synth/aplug.h"

#define SYNTH_NOWNCTL 5  // patch, volume, pan, reverb, chorus
#define SYNTH_NFX 3
#define SYNTH_NCHAN 16
#define SYNTH_VENDOR "Tandrel"
#define SYNTH_PRODUCT "Synth"

// The hosted effects in the order their controls follow the synthesizer's own.
struct synth_fx_entry {
    const struct aplug_ops *ops;
    const char *name;    // "sat", "rev", "cho"
    const char *prefix;  // of its control keys
};
extern const struct synth_fx_entry synth_fx_table[SYNTH_NFX];

void synth_info(struct aplug_info *info);
void synth_ctlinfo(int32_t ctl, struct aplug_ctlinfo *ci);
void synth_selinfo(int32_t ctl, int32_t val, char *text);
void synth_load(void);
void synth_unload(void);

// Routes control ctl >= SYNTH_NOWNCTL to its effect (index into synth_fx_table) and the effect's own
// control index; -1 for an index beyond every control.
int synth_fx_ctl(int32_t ctl, int32_t *fxctl);
// The record of an effect control as the synthesizer reports it: the prefixed name, no label, and
// the reverb's "mix" with default 127. Leaves ci untouched but for an empty label when ctl is not
// an effect control.
void synth_fx_ctlinfo(int32_t ctl, struct aplug_ctlinfo *ci);

// The "patch" selector: the programs 0..126 that have a patch, in order, then program 127
// ("Percussions"), always present.
int32_t synth_patch_nvals(void);
int32_t synth_patch_program(int32_t val);  // -1 for a value at or beyond the count
