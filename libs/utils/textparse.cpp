/*
 * Reads small pieces of a text given as a pointer and a remaining length, without needing a
 * terminator. Both parsers work on local copies and store the new cursor and length only on
 * success, so after a 0 the caller still stands where it was, though buf may hold part of a
 * string.
 */
#include "utils/textparse.h"

#include "utils/log.h"

int parse_endl(const char **cur, size_t *rem)
{
    const char *p = *cur;
    size_t n = *rem;
    // A carriage return counts as a blank, so lines ending in \r\n pass.
    while (n > 0 && (*p == ' ' || *p == '\t' || *p == '\r')) {
        p++;
        n--;
    }
    if (n > 0 && *p == '#') {
        while (n > 0 && *p != '\n') {
            p++;
            n--;
        }
    }
    if (n == 0 || *p != '\n') {
        logx(1, "new line expected");
        return 0;
    }
    *cur = p + 1;
    *rem = n - 1;
    return 1;
}

static int hex_digit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// buf must have room for PARSE_STRMAX bytes, terminator included.
int parse_str(const char **cur, size_t *rem, char *buf)
{
    const char *p = *cur;
    size_t n = *rem;
    if (n == 0 || *p != '"') {
        logx(1, "expected '\"'");
        return 0;
    }
    p++;
    n--;
    size_t len = 0;
    for (;;) {
        // Past this branch the escaped character is copied as it is: \" adds a quote instead of
        // ending the text, and \x4g adds x4g.
        if (n > 0 && *p == '\\') {  // a backslash at the very end counts as the end of the text
            p++;
            n--;
            int hi, lo;
            if (n >= 3 && *p == 'x' && (hi = hex_digit(p[1])) >= 0 && (lo = hex_digit(p[2])) >= 0) {
                if (hi == 0 && lo == 0) {
                    logx(1, "null char in string");
                    return 0;
                }
                if (len >= PARSE_STRMAX - 1) {
                    logx(1, "string too long");
                    return 0;
                }
                // \x41 gives 4 * 16 + 1 = 65.
                buf[len++] = (char)(hi * 16 + lo);
                p += 3;
                n -= 3;
                continue;
            }
        } else if (n > 0 && *p == '"') {
            break;
        }
        if (n == 0 || *p == '\n') {
            logx(1, "missing terminating '\"'");
            return 0;
        }
        if (*p < ' ' || *p > '~') {
            logx(1, "non-ascii char in string");
            return 0;
        }
        if (len >= PARSE_STRMAX - 1) {
            logx(1, "string too long");
            return 0;
        }
        buf[len++] = *p++;
        n--;
    }
    buf[len] = 0;
    *cur = p + 1;
    *rem = n - 1;
    return 1;
}
