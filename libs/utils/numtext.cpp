/*
 * Turns fixed-point numbers and UTF-16 text into plain characters. Both converters push their
 * output through sink_t, which keeps counting after the buffer is full, so a caller can measure
 * with size 0 and call again with that length plus one. The snfmt_ functions unpack formatter
 * arguments and pass them on.
 */
#include "utils/numtext.h"

#include <cstdio>

#include "utils/snfmt.h"

namespace {

struct sink_t {
    char *buf;
    size_t size;
    size_t pos;
    void put(char c)
    {
        // Stops one short of size so that end() still has room for the terminator.
        if (pos + 1 < size)
            buf[pos] = c;
        pos++;
    }
    size_t end()
    {
        if (size > 0)
            buf[pos < size ? pos : size - 1] = 0;
        return pos;
    }
};

}  // namespace

size_t fptostr(char *buf, size_t size, unsigned bits, int64_t v)
{
    sink_t s{buf, size, 0};
    uint64_t mag = (uint64_t)v;
    if (v < 0) {
        s.put('-');
        // Negating in unsigned arithmetic also works for INT64_MIN, whose magnitude has no int64_t
        // form.
        mag = 0 - mag;
    }
    char digits[24];
    int n = snprintf(digits, sizeof digits, "%llu", (unsigned long long)(mag >> bits));
    for (int i = 0; i < n; i++)
        s.put(digits[i]);
    uint64_t mask = bits ? (((uint64_t)1 << bits) - 1) : 0;
    uint64_t frac = mag & mask;
    if (frac) {
        s.put('.');
        // ceil(bits * log10(2)) digits at most, cut rather than rounded.
        unsigned ndig = (unsigned)(((uint64_t)bits * 5050446u + 16777215u) >> 24);
        // Each turn lifts one decimal digit above the binary point: with bits 8 and v 384, frac
        // 128 becomes 1280, which gives '5' and leaves 0, so the text is "1.5".
        while (frac && ndig--) {
            frac *= 10;
            s.put((char)('0' + (frac >> bits)));
            frac &= mask;
        }
    }
    return s.end();
}

size_t u16tostr(char *buf, size_t size, const uint16_t *text)
{
    sink_t s{buf, size, 0};
    for (const uint16_t *p = text; *p; p++) {
        uint32_t c = *p;
        if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            p++;
            s.put((char)(0xF0 | (c >> 18)));
            s.put((char)(0x80 | ((c >> 12) & 0x3F)));
            s.put((char)(0x80 | ((c >> 6) & 0x3F)));
            s.put((char)(0x80 | (c & 0x3F)));
        } else if (c < 0x80) {
            s.put((char)c);
        } else if (c < 0x800) {
            s.put((char)(0xC0 | (c >> 6)));
            s.put((char)(0x80 | (c & 0x3F)));
        } else {  // lone surrogates too, as their own value
            s.put((char)(0xE0 | (c >> 12)));
            s.put((char)(0x80 | ((c >> 6) & 0x3F)));
            s.put((char)(0x80 | (c & 0x3F)));
        }
    }
    return s.end();
}

size_t snfmt_fp(char *out, size_t size, const snfmt_arg *args)
{
    return fptostr(out, size, (unsigned)args[0].u, (int32_t)args[1].i);
}

size_t snfmt_su16(char *out, size_t size, const snfmt_arg *args)
{
    return u16tostr(out, size, (const uint16_t *)args[0].p);
}
