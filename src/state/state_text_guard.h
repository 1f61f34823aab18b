#pragma once
// The gate in front of the XML reader of a saved state. A host hands back whatever bytes a project file
// holds; the installed JUCE reader runs past the end of its text or never returns on some malformed texts,
// so only the shape this plug-in writes reaches it: the binary header ("VC2!", then the text's length,
// little-endian), then valid UTF-8 holding an optional XML declaration and one element with attributes and
// no content, whose attribute values use only the five named entities and decimal character references
// (those to control characters included, as JUCE's writer escapes them).
// Platform-free: it needs nothing from JUCE.
#include <cstddef>

// Null when the state may be parsed, else why it is refused (a fixed text).
const char* state_text_refusal(const void* data, int size);
