// Helpers of the settings-text readers: each advances the cursor and reports errors at log level 1.
#pragma once
#include <cstddef>

#define PARSE_STRMAX 48

// Blanks, an optional "#" comment, then a newline (consumed). 1 on success, 0 otherwise.
int parse_endl(const char **cur, size_t *rem);
// A double-quoted printable-ASCII text of at most 47 bytes, backslash escaping the next character;
// "\xHH" (two hexadecimal digits, not 00) stands for any other byte.
int parse_str(const char **cur, size_t *rem, char *buf);
