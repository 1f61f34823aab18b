// The settings text of an engine plug-in: a "name = "quoted preset"" line, then one
// "key = value" line per control, in control order. Shared by the synthesizer and the reverb;
// each supplies its own messages.
#pragma once
#include <cstddef>
#include <cstdint>

#include "synth/aplug.h"

struct aplug_text_msgs {
    const char *print_badtype;  // a control of an unknown type while writing
    const char *unknown_key;    // "%s" with the key: a setting that names no control
    const char *scan_badtype;   // a control of an unknown type while reading
};

// The longest text a dump of nctl controls can produce: keys and value names are at most 47
// characters, the preset name is cut at 47 (a longer one could not be read back).
size_t aplug_text_max(int32_t nctl);

// Writes the text for the values (one per control of ops) into text, at most size bytes and no
// terminator; returns the full length, or 0 for a control of an unknown type. With no text it only
// measures.
size_t aplug_text_dump(const aplug_ops *ops, const aplug_text_msgs *msgs, const char *preset,
                       const int32_t *vals, char *text, size_t size);

// Sets the preset name (a 48-byte buffer) to own_preset and every value to its default, then reads
// the text: returns the bytes consumed (up to the end or to a line starting with "["), 0 on error,
// the values read so far kept.
size_t aplug_text_restore(const aplug_ops *ops, const aplug_text_msgs *msgs, const char *own_preset,
                          char *preset, int32_t *vals, const char *text, size_t len);

// The value of a selector whose name is exactly text, or -1.
int32_t aplug_text_selvalue(const aplug_ops *ops, int32_t ctl, int32_t nvals, const char *text);
