/*
 * Turns a plug-in's control values into settings text and back, asking ops for each control's
 * name, type and value names. The dump goes through a Writer that counts even what does not fit,
 * so one pass can both write and measure. The restore first sets the defaults, then moves a Reader
 * over the text line by line and overwrites what it finds. No state is kept between calls.
 */
#include "rev/aplug_text.h"

#include <cstdio>
#include <cstring>

#include "utils/log.h"
#include "utils/textparse.h"

#define KEYMAX (APLUG_TEXTMAX - 1)

size_t aplug_text_max(int32_t nctl)
{
    const size_t quoted = 2 + 4 * KEYMAX;  // every character written as "\xHH"
    // The 7 is "name = ", the 3 below " = " and each 1 a newline: 198 bytes for the name line and
    // 241 per control, so 680 for two controls.
    const size_t name_line = 7 + quoted + 1;
    const size_t ctl_line = KEYMAX + 3 + quoted + 1;
    return name_line + (size_t)(nctl > 0 ? nctl : 0) * ctl_line;
}

namespace {

struct Writer {
    char *text;
    size_t size, len = 0;
    void put(const char *s, size_t n)
    {
        // Testing len first keeps the unsigned size - len from wrapping once the text is full.
        // With size 10, len 8 and n 5, two bytes are copied and len becomes 13.
        if (text && len < size)
            std::memcpy(text + len, s, n < size - len ? n : size - len);
        len += n;
    }
    void put(const char *s) { put(s, std::strlen(s)); }
};

int32_t nctls(const aplug_ops *ops)
{
    aplug_info info;
    ops->info(&info);
    return info.nctl;
}

bool is_word(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_word(const char *s)
{
    // An empty name does not count as a word, so the dump writes it as a pair of quotes.
    if (!*s)
        return false;
    for (; *s; s++)
        if (!is_word(*s))
            return false;
    return true;
}

// A text in double quotes that parse_str reads back byte for byte: the quote and the backslash
// escaped, every byte outside printable ASCII as "\xHH".
void put_quoted(Writer &w, const char *s)
{
    w.put("\"");
    // The limit counts characters of s before escaping, so the output can reach 190 bytes.
    for (size_t i = 0; s[i] && i < KEYMAX; i++) {
        // Unsigned, because a negative char would be widened by the "%02X" below to eight digits;
        // the byte E9 has to give \xE9.
        unsigned char c = (unsigned char)s[i];
        char esc[5];
        if (c == '"' || c == '\\') {
            esc[0] = '\\', esc[1] = (char)c, esc[2] = 0;
            w.put(esc);
        } else if (c < ' ' || c > '~') {
            std::snprintf(esc, sizeof esc, "\\x%02X", c);
            w.put(esc);
        } else {
            w.put(s + i, 1);
        }
    }
    w.put("\"");
}

}  // namespace

size_t aplug_text_dump(const aplug_ops *ops, const aplug_text_msgs *msgs, const char *preset,
                       const int32_t *vals, char *text, size_t size)
{
    Writer w{text, size};
    w.put("name = ");
    put_quoted(w, preset);
    w.put("\n");
    int32_t n = nctls(ops);
    for (int32_t i = 0; i < n; i++) {
        aplug_ctlinfo ci;
        std::memset(&ci, 0, sizeof ci);
        ops->ctlinfo(i, &ci);
        ci.name[KEYMAX] = 0;
        char value[APLUG_TEXTMAX];
        if (ci.type == APLUG_CTL_INT || ci.type == APLUG_CTL_SWITCH) {
            std::snprintf(value, sizeof value, "%d", vals[i]);
        } else if (ci.type == APLUG_CTL_SELECT) {
            value[0] = 0;
            ops->selinfo(i, vals[i], value);
            value[KEYMAX] = 0;
        } else {
            logx(1, "%s", msgs->print_badtype);
            // A finished dump has at least the name line, so 0 cannot be mistaken for a length.
            // What was already written stays in text.
            return 0;
        }
        w.put(ci.name);
        w.put(" = ");
        if (ci.type != APLUG_CTL_SELECT || is_word(value))
            w.put(value);
        else
            put_quoted(w, value);  // a patch name such as "Electr. Bass"
        w.put("\n");
    }
    // Larger than size when the text was cut.
    return w.len;
}

int32_t aplug_text_selvalue(const aplug_ops *ops, int32_t ctl, int32_t nvals, const char *text)
{
    // The first match wins if two values share a name. Names are cut at 47 characters here as in
    // the dump, so a dumped name compares equal.
    for (int32_t v = 0; v < nvals; v++) {
        char name[APLUG_TEXTMAX] = "";
        ops->selinfo(ctl, v, name);
        name[KEYMAX] = 0;
        if (std::strcmp(name, text) == 0)
            return v;
    }
    return -1;
}

namespace {

// The text need not end in a zero byte, so n is tested before each read of *p, and the two move
// together.
struct Reader {
    const char *p;
    size_t n;

    void skip_blanks()
    {
        // The newline is left in place because it ends a setting; the carriage return counts as a
        // blank, so CRLF lines read too.
        while (n > 0 && (*p == ' ' || *p == '\t' || *p == '\r')) {
            p++;
            n--;
        }
        if (n > 0 && *p == '#')
            while (n > 0 && *p != '\n') {
                p++;
                n--;
            }
    }
    // A key or a value name: 1 to 47 characters of a-z, A-Z, 0-9 and "_".
    bool word(char *buf)
    {
        // Finding no word character is not a failure: buf is then empty, which the caller has to
        // test where it matters. buf needs 48 bytes.
        size_t k = 0;
        while (n > 0 && is_word(*p)) {
            if (k == KEYMAX) {
                logx(1, "name too long");
                return false;
            }
            buf[k++] = *p++;
            n--;
        }
        buf[k] = 0;
        return true;
    }
    void skip_line()
    {
        while (n > 0 && *p != '\n') {
            p++;
            n--;
        }
        if (n > 0) {
            p++;
            n--;
        }
    }
};

}  // namespace

size_t aplug_text_restore(const aplug_ops *ops, const aplug_text_msgs *msgs, const char *own_preset,
                          char *preset, int32_t *vals, const char *text, size_t len)
{
    std::snprintf(preset, APLUG_TEXTMAX, "%s", own_preset);
    int32_t n = nctls(ops);
    // Controls the text does not mention keep these defaults, and so do those after an error.
    for (int32_t i = 0; i < n; i++) {
        aplug_ctlinfo ci;
        std::memset(&ci, 0, sizeof ci);
        ops->ctlinfo(i, &ci);
        vals[i] = ci.defval;
    }
    Reader r{text, len};
    for (;;) {
        r.skip_blanks();
        if (r.n == 0)
            return len;
        if (*r.p == '\n') {
            r.p++;
            r.n--;
            continue;
        }
        // The bracket is not consumed: the returned offset points at it, so the caller can go on
        // from there.
        if (*r.p == '[')
            return (size_t)(r.p - text);
        char key[APLUG_TEXTMAX];
        if (!r.word(key))
            return 0;
        r.skip_blanks();
        if (r.n == 0 || *r.p != '=') {
            logx(1, "expected '=' after '%s'", key);
            return 0;
        }
        r.p++;
        r.n--;
        r.skip_blanks();
        if (std::strcmp(key, "name") == 0) {
            char name[PARSE_STRMAX];  // the preset keeps its value unless the whole name reads
            if (!parse_str(&r.p, &r.n, name))
                return 0;
            std::memcpy(preset, name, APLUG_TEXTMAX);
        } else {
            int32_t ctl = -1;
            aplug_ctlinfo ci;
            // The loop stops as soon as ctl is set, which leaves ci describing the matched control
            // for the type and range checks below.
            for (int32_t i = 0; i < n && ctl < 0; i++) {
                std::memset(&ci, 0, sizeof ci);
                ops->ctlinfo(i, &ci);
                ci.name[KEYMAX] = 0;
                if (std::strcmp(ci.name, key) == 0)
                    ctl = i;
            }
            if (ctl < 0) {
                logx(1, msgs->unknown_key, key);
                // An unknown key is the one problem that does not end the restore. The newline
                // goes with the line, so parse_endl is not needed.
                r.skip_line();
                continue;
            }
            if (ci.type == APLUG_CTL_INT || ci.type == APLUG_CTL_SWITCH) {
                if (r.n == 0 || *r.p < '0' || *r.p > '9') {
                    logx(1, "expected decmal");
                    return 0;
                }
                int64_t v = 0;
                while (r.n > 0 && *r.p >= '0' && *r.p <= '9') {
                    v = v * 10 + (*r.p - '0');
                    // Checked after each digit, so v never exceeds 2147483647 before the next
                    // multiplication and 64 bits are enough for any number of digits.
                    if (v > 2147483647) {
                        logx(1, "overflow in decimal");
                        return 0;
                    }
                    r.p++;
                    r.n--;
                }
                // Values run from 0 to nvals - 1: with nvals 128, 127 passes and 128 does not.
                if (v >= ci.nvals) {
                    logx(1, "%s: %d: out of range", key, (int)v);
                    return 0;
                }
                vals[ctl] = (int32_t)v;
            } else if (ci.type == APLUG_CTL_SELECT) {
                char word[PARSE_STRMAX];  // a bare word, or a quoted name as the dump writes it
                if (r.n > 0 && *r.p == '"' ? !parse_str(&r.p, &r.n, word) : !r.word(word))
                    return 0;
                int32_t v = word[0] ? aplug_text_selvalue(ops, ctl, ci.nvals, word) : -1;
                if (v < 0) {
                    logx(1, "%s: %s: bad value", key, word);
                    return 0;
                }
                vals[ctl] = v;
            } else {
                logx(1, "%s", msgs->scan_badtype);
                return 0;
            }
        }
        // The value is stored by now, so it stays even if something else follows on the line. A
        // key given twice keeps its last value.
        if (!parse_endl(&r.p, &r.n))
            return 0;
    }
}
