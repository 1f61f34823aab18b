// Lexer of the sound-bank configuration file: turns the text into tokens on demand.
#pragma once
#include <cstddef>
#include <cstdint>

// Token kinds: single characters are their own code.
#define TK_EOL '\n'
#define TK_EOI (-1)  // a byte 0xFF in the text
#define TK_EOT (-2)  // the text is used up (never sent by the file itself)
#define TK_ERR 256   // value: the lexer's message
#define TK_ID 257
#define TK_INT 258
#define TK_FIX 259   // fp20
#define TK_STR 260

enum conf_keyword {
    KW_WAV = 261, KW_MAP = 262, KW_LOOP = 264, KW_DATA, KW_DRUMKEY, KW_CKEY, KW_PATCH, KW_LAYER,
    KW_SHAPE, KW_DELAY, KW_TEMPO, KW_ILEVEL, KW_ATIME, KW_ALEVEL, KW_DTIME, KW_DLEVEL, KW_STIME,
    KW_SLEVEL, KW_RTIME, KW_RLEVEL, KW_LFOTIME, KW_LFOTICKS, KW_LFOTYPE, KW_PITCH, KW_VOL, KW_CUT,
    KW_RES, KW_PAN, KW_BASE, KW_LFO, KW_KEY, KW_VEL, KW_CAT, KW_BEND, KW_MOD, KW_EXPR, KW_RND,
    KW_FILT, KW_OFF, KW_LOWPASS, KW_BANDPASS, KW_HIGHPASS, KW_BANDREJ, KW_PEAK, KW_RELEASE,
    KW_NOFF, KW_NEVER, KW_OUTPUT, KW_MAIN, KW_FX, KW_LOAD,
};

#define CONF_IDMAX 17    // identifier characters
#define CONF_STRMAX 257  // string characters

struct conf_token {
    int kind;
    int32_t value;              // TK_INT, TK_FIX
    const char *msg;            // TK_ERR
    char text[CONF_STRMAX + 1]; // TK_ID, TK_STR
    int line;
};

struct conf_lexer {
    const char *text;
    size_t len;
    size_t pos;
    int line;        // line of the next token
    int in_token;    // the text ended inside a token, a string or a comment
};

void conf_lex_init(struct conf_lexer *lx, const char *text, size_t len);
void conf_lex_next(struct conf_lexer *lx, struct conf_token *tok);
const char *conf_keyword_text(int kind);  // null for a kind that is no keyword

// Registered conversions "tok:%u,%u" (kind, value) and "indent:%u" (nesting levels).
union snfmt_arg;
size_t snfmt_tok(char *out, size_t size, const union snfmt_arg *args);
size_t snfmt_indent(char *out, size_t size, const union snfmt_arg *args);
