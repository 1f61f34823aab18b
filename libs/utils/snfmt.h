// printf-like formatter, extensible with registered conversions written "{key:%x,%y}".
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

union snfmt_arg {
    int64_t i;     // d, c (sign-extended)
    uint64_t u;    // u, x
    double f;      // a, e, f, g
    const void *p; // p, s
};

#define SNFMT_MAXARGS 8
#define SNFMT_MAXKEY 63

// Writes at most size bytes of output at out (nothing when size is 0), returns the length needed.
typedef size_t (*snfmt_func)(char *out, size_t size, const snfmt_arg *args);

size_t snfmt(char *buf, size_t size, const char *fmt, ...);
size_t snfmt_va(char *buf, size_t size, const char *fmt, va_list ap);

// key is the whole pattern, e.g. "fp:%u,%d". A later registration of the same key wins.
void snfmt_addfunc(const char *key, snfmt_func func);
void snfmt_rmfunc(snfmt_func func);  // removes the newest entry with this function
