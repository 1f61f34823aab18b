/*
 * Formats text from a printf-like pattern into a bounded buffer while counting the full length.
 * snfmt_va walks the pattern once: a brace is first offered to print_registered, which rebuilds a
 * key from the text and looks it up in the registered list, while a percent sign goes through
 * scan_conv, fetch and print_conv. Both paths write through one out_t cursor and read one va_list,
 * so arguments are used up strictly in pattern order. The list is read and changed without a lock,
 * so registration must not overlap with formatting on another thread.
 */
#include "utils/snfmt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "utils/fatal.h"

struct snfmt_entry {
    snfmt_entry *next;
    char key[SNFMT_MAXKEY + 1];
    snfmt_func func;
};

// Newest first. Entries use the system allocator so that the debug allocator's own messages can
// be formatted.
static snfmt_entry *snfmt_func_list = nullptr;

void snfmt_addfunc(const char *key, snfmt_func func)
{
    snfmt_entry *e = (snfmt_entry *)malloc(sizeof *e);
    if (!e)
        return;
    // Longer keys are cut to SNFMT_MAXKEY characters and then no longer equal their pattern.
    snprintf(e->key, sizeof e->key, "%s", key);
    e->func = func;
    e->next = snfmt_func_list;
    snfmt_func_list = e;
}

void snfmt_rmfunc(snfmt_func func)
{
    // pe points at the link that leads to the entry, so the head and later entries are unlinked by
    // the same assignment.
    for (snfmt_entry **pe = &snfmt_func_list; *pe; pe = &(*pe)->next) {
        if ((*pe)->func == func) {
            snfmt_entry *e = *pe;
            *pe = e->next;
            free(e);
            return;
        }
    }
}

static snfmt_func snfmt_lookup(const char *key)
{
    for (snfmt_entry *e = snfmt_func_list; e; e = e->next)
        if (strcmp(e->key, key) == 0)
            return e->func;
    return nullptr;
}

namespace {

// Output cursor: pos counts every character the full text needs, even past the buffer.
struct out_t {
    char *buf;
    size_t size;
    size_t pos;

    // Null goes with a room() of 0, a pair that snprintf accepts for measuring alone.
    char *at() const { return pos < size ? buf + pos : nullptr; }
    size_t room() const { return pos < size ? size - pos : 0; }
    void put(char c)
    {
        if (pos + 1 < size)
            buf[pos] = c;
        pos++;
    }
    void add(size_t n) { pos += n; }
};

// One conversion after its "%": flags and digits skipped, a length modifier noted.
struct conv_t {
    char letter;
    bool wide;
    const char *end;  // just past the letter
};

conv_t scan_conv(const char *p)
{
    while (*p == ' ' || *p == '#' || *p == '+' || *p == '-' || *p == '.' || (*p >= '0' && *p <= '9'))
        p++;
    bool wide = false;
    if (p[0] == 'l' && p[1] == 'l') {
        wide = true;
        p += 2;
    } else if (*p == 'l' || *p == 'j' || *p == 't' || *p == 'z') {
        wide = true;
        p++;
    }
    // At the end of the pattern, end stays on the terminator so that scanning cannot run past it.
    conv_t c{*p, wide, *p ? p + 1 : p};
    return c;
}

bool conv_known(char c) { return c && strchr("ducxpsaefg", c) != nullptr; }

// Reads one argument with the type its letter implies; a wrong type would also misplace the
// arguments after it. ap comes by pointer so that the caller sees it advance.
snfmt_arg fetch(const conv_t &c, va_list *ap)
{
    snfmt_arg a;
    switch (c.letter) {
    case 'd':
    case 'c':
        a.i = c.wide ? va_arg(*ap, long long) : va_arg(*ap, int);
        break;
    case 'u':
    case 'x':
        a.u = c.wide ? va_arg(*ap, unsigned long long) : va_arg(*ap, unsigned);
        break;
    case 'p':
    case 's':
        a.p = va_arg(*ap, const void *);
        break;
    default:
        a.f = va_arg(*ap, double);
        break;
    }
    return a;
}

void print_conv(out_t &o, const conv_t &c, const snfmt_arg &a)
{
    int n = 0;
    switch (c.letter) {
    // The skipped flags, width and precision have no effect on the output: "%-5d" with 42 prints
    // "42".
    case 'd': n = snprintf(o.at(), o.room(), "%lld", (long long)a.i); break;
    case 'u': n = snprintf(o.at(), o.room(), "%llu", (unsigned long long)a.u); break;
    case 'x': n = snprintf(o.at(), o.room(), "%llx", (unsigned long long)a.u); break;
    case 'c': n = snprintf(o.at(), o.room(), "%c", (int)a.i); break;
    case 'p': n = snprintf(o.at(), o.room(), "%p", a.p); break;
    case 's': n = snprintf(o.at(), o.room(), "%s", a.p ? (const char *)a.p : "(null)"); break;
    case 'a': n = snprintf(o.at(), o.room(), "%a", a.f); break;
    case 'e': n = snprintf(o.at(), o.room(), "%e", a.f); break;
    case 'f': n = snprintf(o.at(), o.room(), "%f", a.f); break;
    case 'g': n = snprintf(o.at(), o.room(), "%g", a.f); break;
    }
    // snprintf returns the full length even when it cut the text, which keeps pos a true count.
    if (n > 0)
        o.add((size_t)n);
}

// "{key:%x,%y}" starting at p (on the brace). On a match, prints the registered conversion and
// returns the text after the closing brace; otherwise returns null and fetches nothing.
const char *print_registered(out_t &o, const char *p, va_list *ap)
{
    char key[SNFMT_MAXKEY + 1];
    size_t k = 0;
    conv_t convs[SNFMT_MAXARGS];
    int nconv = 0;
    const char *q = p + 1;
    while (*q && *q != ':' && *q != '{' && *q != '}' && *q != '%') {
        if (k >= SNFMT_MAXKEY)
            return nullptr;
        key[k++] = *q++;
    }
    if (*q != ':' || k == 0 || k >= SNFMT_MAXKEY)
        return nullptr;
    key[k++] = *q++;
    for (;;) {
        if (*q != '%' || nconv == SNFMT_MAXARGS || k + 2 > SNFMT_MAXKEY)
            return nullptr;
        conv_t c = scan_conv(q + 1);
        if (!conv_known(c.letter))
            return nullptr;
        convs[nconv++] = c;
        // The key holds the bare letter, so "{fp:%lu,%d}" still finds "fp:%u,%d", while the noted
        // modifier decides how fetch reads.
        key[k++] = '%';
        key[k++] = c.letter;
        q = c.end;
        if (*q == '}')
            break;
        if (*q != ',' || k + 1 > SNFMT_MAXKEY)
            return nullptr;
        key[k++] = *q++;
    }
    key[k] = 0;
    snfmt_func f = snfmt_lookup(key);
    if (!f)
        return nullptr;
    snfmt_arg args[SNFMT_MAXARGS];
    // Nothing is fetched before the lookup has succeeded: on a null return the caller prints the
    // brace as plain text, and the conversions behind it must still find their arguments.
    for (int i = 0; i < nconv; i++)
        args[i] = fetch(convs[i], ap);
    o.add(f(o.at(), o.room(), args));
    return q + 1;
}

}  // namespace

static void snfmt_scanpct(char letter)
{
    fprintf(stderr, "%s: %c: unsupported fmt\n", "snfmt_scanpct", letter);
    xabort();
}

size_t snfmt_va(char *buf, size_t size, const char *fmt, va_list ap_in)
{
    out_t o{buf, size, 0};
    va_list ap;
    // The local copy gives &ap the type va_list *, which the address of a parameter lacks where
    // va_list is an array type.
    va_copy(ap, ap_in);
    const char *p = fmt;
    while (*p) {
        if (*p == '{') {
            const char *next = print_registered(o, p, &ap);
            if (next) {
                p = next;
                continue;
            }
            o.put(*p++);
        } else if (*p == '%') {
            if (p[1] == '%') {
                o.put('%');
                p += 2;
                continue;
            }
            conv_t c = scan_conv(p + 1);
            if (!conv_known(c.letter)) {
                // snfmt_scanpct must not return: ap has ended here and print_conv has no case for
                // the letter.
                va_end(ap);
                snfmt_scanpct(c.letter);
            }
            print_conv(o, c, fetch(c, &ap));
            p = c.end;
        } else {
            o.put(*p++);
        }
    }
    va_end(ap);
    if (size > 0)
        buf[o.pos < size ? o.pos : size - 1] = 0;
    return o.pos;
}

size_t snfmt(char *buf, size_t size, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    size_t n = snfmt_va(buf, size, fmt, ap);
    va_end(ap);
    return n;
}
