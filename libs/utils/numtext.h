// Number and text conversions, bounded like snprintf (return the length the full text needs).
#pragma once
#include <cstddef>
#include <cstdint>

size_t fptostr(char *buf, size_t size, unsigned bits, int64_t v);
size_t u16tostr(char *buf, size_t size, const uint16_t *text);

// Registered conversions "fp:%u,%d" (bits, value) and "su16:%p" (UTF-16 text).
size_t snfmt_fp(char *out, size_t size, const union snfmt_arg *args);
size_t snfmt_su16(char *out, size_t size, const union snfmt_arg *args);
