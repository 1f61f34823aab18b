/*
 * Turns configuration text into tokens, one per call to conf_lex_next. The position, line number
 * and in_token flag live in conf_lexer, so the scan object is built afresh for each token; next()
 * skips blanks and comments, picks a reader by the first byte, and ends in emit, error or
 * end_of_text. Problems come back as TK_ERR with a message and are not reported here.
 * conf_lex_init must come first and keeps the caller's pointer, so the text has to outlive the
 * lexer. The last functions format tokens and indentation through snfmt.
 */
#include "synth/conf_lex.h"

#include <cstdio>
#include <cstring>

#include "utils/snfmt.h"

struct lex_kw_entry {
    int code;
    const char *text;
};

// A word added here can no longer serve as a name, since identifier() then returns its code in
// place of TK_ID.
static const lex_kw_entry lex_kw[] = {
    {KW_WAV, "wav"}, {KW_MAP, "map"}, {KW_LOOP, "loop"}, {KW_DATA, "data"}, {KW_DRUMKEY, "drumkey"},
    {KW_CKEY, "ckey"}, {KW_PATCH, "patch"}, {KW_LAYER, "layer"}, {KW_SHAPE, "shape"},
    {KW_DELAY, "delay"}, {KW_TEMPO, "tempo"}, {KW_ILEVEL, "ilevel"}, {KW_ATIME, "atime"},
    {KW_ALEVEL, "alevel"}, {KW_DTIME, "dtime"}, {KW_DLEVEL, "dlevel"}, {KW_STIME, "stime"},
    {KW_SLEVEL, "slevel"}, {KW_RTIME, "rtime"}, {KW_RLEVEL, "rlevel"}, {KW_LFOTIME, "lfotime"},
    {KW_LFOTICKS, "lfoticks"}, {KW_LFOTYPE, "lfotype"}, {KW_PITCH, "pitch"}, {KW_VOL, "vol"},
    {KW_CUT, "cut"}, {KW_RES, "res"}, {KW_PAN, "pan"}, {KW_BASE, "base"}, {KW_LFO, "lfo"},
    {KW_KEY, "key"}, {KW_VEL, "vel"}, {KW_CAT, "cat"}, {KW_BEND, "bend"}, {KW_MOD, "mod"},
    {KW_EXPR, "expr"}, {KW_RND, "rnd"}, {KW_FILT, "filt"}, {KW_OFF, "off"}, {KW_LOWPASS, "lowpass"},
    {KW_BANDPASS, "bandpass"}, {KW_HIGHPASS, "highpass"}, {KW_BANDREJ, "bandrej"}, {KW_PEAK, "peak"},
    {KW_RELEASE, "release"}, {KW_NOFF, "noff"}, {KW_NEVER, "never"}, {KW_OUTPUT, "output"},
    {KW_MAIN, "main"}, {KW_FX, "fx"}, {KW_LOAD, "load"},
};

const char *conf_keyword_text(int kind)
{
    for (const lex_kw_entry &k : lex_kw)
        if (k.code == kind)
            return k.text;
    return nullptr;
}

void conf_lex_init(struct conf_lexer *lx, const char *text, size_t len)
{
    lx->text = text;
    lx->len = len;
    lx->pos = 0;
    lx->line = 1;
    lx->in_token = 0;
}

static bool is_digit(int c) { return c >= '0' && c <= '9'; }
static bool is_idstart(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

namespace {

struct scan {
    conf_lexer *lx;
    conf_token *tok;

    // Has to hold before each peekc(), which reads text[pos] unchecked; len bounds the text, so no
    // terminator is needed.
    bool more() const { return lx->pos < lx->len; }
    int peekc() const { return (signed char)lx->text[lx->pos]; }  // bytes are signed: 0xFF is -1

    void emit(int kind)
    {
        tok->kind = kind;
        tok->line = lx->line;
        lx->in_token = 0;
    }
    void error(const char *msg)
    {
        tok->msg = msg;
        emit(TK_ERR);
    }
    void end_of_text(int inside)
    {
        tok->line = lx->line;
        tok->kind = TK_EOT;
        lx->in_token = inside;
    }

    // The sign is applied last, because in "-0.5" the integer part is 0 and could not carry it.
    void number(bool negative)
    {
        uint64_t v = 0;
        while (more() && is_digit(peekc())) {
            v = v * 10 + (uint64_t)(peekc() - '0');
            lx->pos++;
            // Testing after each digit keeps v far below the 64-bit limit: it enters a round at
            // 4294967295 at most.
            if (v > 0xFFFFFFFFu)
                return error("overflow in decimal");
        }
        // A number at the very end counts as cut short, as more digits might have followed.
        if (!more())
            return end_of_text(1);
        if (peekc() != '.') {
            int32_t i = (int32_t)(uint32_t)v;
            tok->value = negative ? (int32_t)(0u - (uint32_t)i) : i;
            return emit(TK_INT);
        }
        lx->pos++;
        uint64_t num = 0, div = 1;
        while (more() && is_digit(peekc())) {
            // After five digits div is 100000 and a sixth passes; then it is 1000000 and a seventh
            // is refused.
            if (div >= 104858)  // six fraction digits at most
                return error("overflow in frac part");
            num = num * 10 + (uint64_t)(peekc() - '0');
            div *= 10;
            lx->pos++;
        }
        if (!more())
            return end_of_text(1);
        // 2047 is the largest integer part whose shift by 20 stays within 31 bits.
        if (v >= 2048)
            return error("overflow in integer part");
        // "1.5" gives 1048576 + 5242880 / 10 = 1572864; a bare "1." gives 1048576.
        uint32_t fx = (uint32_t)((v << 20) + (num << 20) / div);
        tok->value = (int32_t)(negative ? 0u - fx : fx);
        emit(TK_FIX);
    }

    void identifier()
    {
        size_t n = 0;
        while (more() && (is_idstart(peekc()) || is_digit(peekc()))) {
            if (n >= CONF_IDMAX)
                return error("identifier too long");
            tok->text[n++] = lx->text[lx->pos++];
        }
        tok->text[n] = 0;
        if (!more())
            return end_of_text(1);
        for (const lex_kw_entry &k : lex_kw)
            if (strcmp(k.text, tok->text) == 0)
                return emit(k.code);
        emit(TK_ID);
    }

    // The opening quote is already consumed. Written as "a\"b", the token holds the three
    // characters a"b; a backslash before anything but a quote or a backslash is an error.
    void string()
    {
        size_t n = 0;
        for (;;) {
            if (!more())
                return end_of_text(1);
            char c = lx->text[lx->pos++];
            if (c == '"')
                break;
            if (c == '\\') {
                if (!more())
                    return end_of_text(1);
                c = lx->text[lx->pos++];
                if (c != '"' && c != '\\')
                    return error("unknown escape sequence");
            }
            if (n >= CONF_STRMAX)
                return error("string too long");
            tok->text[n++] = c;
        }
        tok->text[n] = 0;
        emit(TK_STR);
    }

    void next()
    {
        for (;;) {
            if (!more())
                return end_of_text(0);
            int c = peekc();
            if (c == ' ' || c == '\t' || c == '\r') {
                lx->pos++;
                continue;
            }
            if (c == '#') {
                // The line break is left in place, so a line ending in a comment still yields the
                // TK_EOL that its statement waits for.
                while (more() && peekc() != '\n' && peekc() != -1)
                    lx->pos++;
                if (!more())
                    return end_of_text(1);
                continue;
            }
            break;
        }
        int c = peekc();
        switch (c) {
        case '\n':
            lx->pos++;
            emit(TK_EOL);
            lx->line++;  // the end of line itself belongs to the line it ends
            return;
        case '.': case '/': case ':': case '=': case '{': case '}': case -1:
            lx->pos++;
            tok->value = 0;
            return emit(c);
        case '-':
            lx->pos++;
            if (!more())
                return end_of_text(1);
            // "-5" is one token; "- 5" and "-.5" are refused.
            if (!is_digit(peekc()))
                return error("decimal expected after '-'");
            return number(true);
        case '"':
            lx->pos++;
            return string();
        }
        if (is_digit(c))
            return number(false);
        if (is_idstart(c))
            return identifier();
        error("character doesn't start any token");
    }
};

}  // namespace

void conf_lex_next(struct conf_lexer *lx, struct conf_token *tok)
{
    // The previous token's value and text are wiped here, so callers must copy what they need
    // before asking for the next.
    tok->value = 0;
    tok->msg = nullptr;
    tok->text[0] = 0;
    scan{lx, tok}.next();
}

size_t snfmt_tok(char *out, size_t size, const snfmt_arg *args)
{
    int kind = (int)args[0].u;
    int32_t value = (int32_t)args[1].u;  // for an identifier or a string: its text's address ("%lu")
    switch (kind) {
    case TK_EOL: return snfmt(out, size, "\\n");
    case '.': case ':': case '=': case '{': case '}': return snfmt(out, size, "%c", kind);
    case TK_ERR: return snfmt(out, size, "ERR");
    case TK_INT: return snfmt(out, size, "%d", value);
    case TK_FIX: return snfmt(out, size, "{fp:%u,%d}", 20u, value);
    case TK_EOI: return snfmt(out, size, "EOF");
    case TK_ID: return snfmt(out, size, "@%s", (const char *)(uintptr_t)args[1].u);
    case TK_STR: return snfmt(out, size, "\"%s\"", (const char *)(uintptr_t)args[1].u);
    }
    // Keywords are looked up in the table, so a new one needs no case above.
    if (const char *kw = conf_keyword_text(kind))
        return snfmt(out, size, "%s", kw);
    return snfmt(out, size, "UNKNOWN");
}

// The count goes on past a full buffer. If each piece counts 3, a depth of 3 returns 9; with size
// 4 the calls get 4 bytes, 1 byte, then null with 0. Depth 0 writes nothing.
size_t snfmt_indent(char *out, size_t size, const snfmt_arg *args)
{
    size_t n = 0;
    for (unsigned i = 0; i < (unsigned)args[0].u; i++)
        n += snfmt(n < size ? out + n : nullptr, n < size ? size - n : 0, ".  ");
    return n;
}
