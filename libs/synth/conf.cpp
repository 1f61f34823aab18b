/*
 * Parses the sound bank by recursive descent, with the current token held in c->tok, and writes
 * values into wave maps, patches and layers as their lines are read. conf_load calls read_file,
 * which hands top-level definitions to the wav, patch and load readers; a load runs read_file
 * again with a fresh conf_ctx. Names are resolved at once, so a wave map must be defined before a
 * layer uses it. Errors go through conf_fail, which doesn't return, and the code after such a call
 * relies on that. A file that can't be read is reported and passed over.
 */
#include "synth/conf.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "synth/conf_lex.h"
#include "synth/patch.h"
#include "synth/wave.h"
#include "utils/appdata.h"
#include "utils/fatal.h"
#include "utils/log.h"
#include "utils/xmalloc.h"

const struct aplug_ops *conf_fxops;

// The position is the number stored in the layer, so "randpeak" is 3; the limit of 6 in
// parameter_line is this array's length.
static const char *const lfotypes[] = {"sine", "dirac", "rand", "randpeak", "randbin", "gauss"};

namespace {

// One file being read; a nested file gets its own.
struct conf_ctx {
    const conf_ctx *parent;
    int depth;
    char path[CONF_PATHMAX + 1];    // as used for the lookup and in messages
    char prefix[CONF_PATHMAX + 1];  // up to and including the last "/"
    char *text;
    conf_lexer lx;
    conf_token tok;
    wave *zone;                     // the zone being read, not yet in its map
    int stmt_line;                  // line of the statement being applied

    // read_file nulls both pointers before any step that can leave, so this finds either null or
    // an owned block. A zone still set here has not been handed to a map.
    ~conf_ctx()
    {
        xfree(text);
        if (zone) {
            xfree(zone->data);
            xfree(zone);
        }
    }
};

[[noreturn]] void conf_fail(conf_ctx *c, int line, const char *fmt, ...)
{
    char msg[256];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    log_report("%s: %d: %s", c->path, line, msg);
    xabort();
}

// The error of the token just read.
[[noreturn]] void conf_cb(conf_ctx *c, const char *msg) { conf_fail(c, c->tok.line, "%s", msg); }

// An error revealed when a finished statement is applied names the statement's own line.
[[noreturn]] void conf_apply_fail(conf_ctx *c, const char *msg) { conf_fail(c, c->stmt_line, "%s", msg); }

// Next token of the file. A lexer error ends the reading; so does the end of the text in the middle
// of a construct (inside), reported without path or line.
int next_tok(conf_ctx *c, bool inside = true)
{
    conf_lex_next(&c->lx, &c->tok);
    if (c->tok.kind == TK_ERR)
        conf_cb(c, c->tok.msg);
    // Since in_token fails at any level, a last comment, word or number needs a line break after
    // it; a closing '}' may be the final byte.
    if (c->tok.kind == TK_EOT && (inside || c->lx.in_token)) {
        log_report("%s: %s", c->path, c->lx.in_token ? "bad lexer state" : "stack not empty");
        xabort();
    }
    return c->tok.kind;
}

void expect_eol(conf_ctx *c, const char *msg)
{
    if (next_tok(c) != TK_EOL)
        conf_cb(c, msg);
    // The TK_EOL token carries the number of the line it ends, so later checks of the value can
    // still name that line.
    c->stmt_line = c->tok.line;
}

void expect_open(conf_ctx *c)
{
    if (next_tok(c) != '{')
        conf_cb(c, "'{' expected");
}

// The first token of a block's next statement, empty lines skipped; '}' closes the block.
int next_statement(conf_ctx *c)
{
    int kind;
    while ((kind = next_tok(c)) == TK_EOL) {
    }
    return kind;
}

// An integer in 0..127, the first token already read.
int32_t range_bound(conf_ctx *c)
{
    if (c->tok.kind != TK_INT || c->tok.value < 0 || c->tok.value > 127)
        conf_cb(c, "not a number in 0..127 range");
    return c->tok.value;
}

// A number, the first token already read: fp20 as written, or an integer -256..256 optionally
// divided by 1..128. Returns with the token after it read.
int32_t number(conf_ctx *c)
{
    // A fixed-point literal takes no divisor: "1.5/2" leaves '/' as the current token, which
    // number_line refuses.
    if (c->tok.kind == TK_FIX) {
        int32_t v = c->tok.value;
        next_tok(c);
        return v;
    }
    if (c->tok.kind != TK_INT || c->tok.value < -256 || c->tok.value > 256)
        conf_cb(c, "number not in -256..256 range");
    // 256 * FP20_ONE is 2^28 and fits. "3/4" gives 3145728 / 4 = 786432; "-1/3" is cut toward zero
    // to -349525.
    int32_t v = c->tok.value * FP20_ONE;
    if (next_tok(c) == '/') {
        if (next_tok(c) != TK_INT || c->tok.value < 1 || c->tok.value > 128)
            conf_cb(c, "divisor not in 1..128 range");
        v /= c->tok.value;
        next_tok(c);
    }
    return v;
}

int32_t number_line(conf_ctx *c)
{
    next_tok(c);
    int32_t v = number(c);
    // number() has already read the token after the value, so calling expect_eol here would read
    // one too many.
    if (c->tok.kind != TK_EOL)
        conf_cb(c, "endline expected");
    c->stmt_line = c->tok.line;
    return v;
}

int32_t integer_line(conf_ctx *c)
{
    if (next_tok(c) != TK_INT)
        conf_cb(c, "number expected");
    // Saved first, because reading the next token resets tok.value.
    int32_t v = c->tok.value;
    expect_eol(c, "endline expected");
    return v;
}

// A name followed by the end of its line, copied into buf.
void name_line(conf_ctx *c, char *buf, size_t size)
{
    if (next_tok(c) != TK_ID)
        conf_cb(c, "name expected");
    snprintf(buf, size, "%s", c->tok.text);
    expect_eol(c, "endline expected after name");
}

// prefix + name into out, refused when it would leave the bank's folder or be too long.
void join_path(conf_ctx *c, char *out, const char *name)
{
    // Names are relative to the file that holds them: in "data/midisyn.conf" the prefix is
    // "data/", so "kit/a.conf" becomes "data/kit/a.conf".
    if (!appdata_path_ok(name))
        conf_cb(c, "path leaves the bank's folder");
    // Leaves at most 254 characters, so the copies below fit the callers' CONF_PATHMAX + 1 bytes.
    if (strlen(c->prefix) + strlen(name) >= CONF_PATHMAX)
        conf_fail(c, c->tok.line, "%s: path too long", name);
    strcpy(out, c->prefix);
    strcat(out, name);
}

// ---- wave maps

void zone_statements(conf_ctx *c, wave *z)
{
    for (int kind; (kind = next_statement(c)) != '}';) {
        switch (kind) {
        case KW_LOOP:
            z->loop = integer_line(c);
            if (z->loop < 0)
                conf_apply_fail(c, "loop out of range");
            continue;
        case KW_DATA: {
            if (next_tok(c) != TK_STR)
                conf_cb(c, "string expected");
            if (z->data)
                conf_cb(c, "map file already set");
            char path[CONF_PATHMAX + 1];
            join_path(c, path, c->tok.text);
            // The zone outlives this local buffer, so it needs its own copy, which ~conf_ctx frees
            // while the zone is unclaimed.
            z->data = xstrdup(path);
            expect_eol(c, "endline expected");
            continue;
        }
        case KW_PITCH:
            z->pitch = number_line(c);
            continue;
        case KW_VOL:
            z->vol = number_line(c);
            continue;
        default:
            conf_cb(c, "'}' expected");
        }
    }
}

void map_statement(conf_ctx *c, wavemap *m)
{
    wave *z = (wave *)xmalloc(sizeof *z);
    memset(z, 0, sizeof *z);
    // A range left out covers 0 to 127, so a map without selectors spans everything.
    z->key[1] = z->vel[1] = z->rnd[1] = 127;
    z->pitch = 64 * FP20_ONE;
    z->vol = 127 * FP20_ONE;
    // From here until wave_insert succeeds, the context owns the zone.
    c->zone = z;
    next_tok(c);
    // Ranges come in any order, and a repeated one replaces the earlier. "key=36:40" sets 36 and
    // 40, "key=36" sets both bounds to 36. Each round ends with the first unused token in c->tok,
    // which the '{' test below needs.
    for (;;) {
        int kind = c->tok.kind;
        int32_t *range = kind == KW_KEY ? z->key : kind == KW_VEL ? z->vel : kind == KW_RND ? z->rnd : nullptr;
        if (!range)
            break;
        if (next_tok(c) != '=')
            conf_cb(c, "'=' expected");
        next_tok(c);
        range[0] = range[1] = range_bound(c);
        if (next_tok(c) == ':') {
            next_tok(c);
            range[1] = range_bound(c);
            next_tok(c);
        }
    }
    if (c->tok.kind != '{')
        conf_cb(c, "'{' expected");
    zone_statements(c, z);
    if (!z->data)
        conf_cb(c, "'data' path expected");
    if (!wave_insert(m, z))
        conf_cb(c, "incompatible map ranges");
    // The map holds the zone now; leaving the pointer set would make ~conf_ctx free it under the
    // map.
    c->zone = nullptr;
}

// A wav block holds nothing but map blocks, and may hold none.
void wav_definition(conf_ctx *c)
{
    if (next_tok(c) != TK_ID)
        conf_cb(c, "name expected after 'wav'");
    wavemap *m = wavemap_new(c->tok.text);
    expect_open(c);
    for (int kind; (kind = next_statement(c)) != '}';) {
        switch (kind) {
        case KW_MAP:
            map_statement(c, m);
            continue;
        default:
            conf_cb(c, "'}' expected");
        }
    }
}

// ---- patches

void fx_statements(conf_ctx *c, patch *p)
{
    const aplug_ops *fx = conf_fxops;
    for (int kind; (kind = next_statement(c)) != '}';) {
        // A control that shares its name with a keyword, such as "vol", arrives as that keyword's
        // kind and cannot be set here.
        if (kind != TK_ID)
            conf_cb(c, "fx param or '}' expected");
        aplug_ctlinfo ci;
        int ctl = 0;
        for (; ctl < conf_plugin_nctl; ctl++) {
            // Cleared for each query, because a plugin may fill in just part of ci, as
            // chorus_ctlinfo does for an unknown index.
            memset(&ci, 0, sizeof ci);
            fx->ctlinfo(ctl, &ci);
            if (strcmp(ci.name, c->tok.text) == 0)
                break;
        }
        if (ctl == conf_plugin_nctl)
            conf_cb(c, "bad fx control name");
        if (ci.type == APLUG_CTL_INT) {
            int32_t v = integer_line(c);
            if (v < 0 || v >= ci.nvals)
                conf_apply_fail(c, "fx value out of range");
            p->fxval[ctl] = v;
        } else if (ci.type == APLUG_CTL_SELECT) {
            char word[CONF_STRMAX + 1];
            name_line(c, word, sizeof word);
            int v = 0;
            for (; v < ci.nvals; v++) {
                char text[APLUG_TEXTMAX] = "";
                fx->selinfo(ctl, v, text);
                if (strcmp(text, word) == 0)
                    break;
            }
            if (v == ci.nvals)
                conf_apply_fail(c, "bad fx selector entry");
            p->fxval[ctl] = v;
        } else {
            conf_cb(c, "unsupported fx control type");
        }
    }
}

void fx_statement(conf_ctx *c, patch *p)
{
    if (next_tok(c) != TK_ID)
        conf_cb(c, "name expected after 'fx'");
    if (strcmp(c->tok.text, "sat") != 0 || !conf_fxops)
        conf_cb(c, "unknown fx");
    p->fx = PATCH_FX_SAT;
    // Defaults go in before the block is read, so controls it doesn't name keep theirs.
    for (int i = 0; i < conf_plugin_nctl; i++) {
        aplug_ctlinfo ci;
        memset(&ci, 0, sizeof ci);
        conf_fxops->ctlinfo(i, &ci);
        p->fxval[i] = ci.defval;
    }
    expect_open(c);
    fx_statements(c, p);
}

int row_of(int kind)
{
    switch (kind) {
    case KW_PITCH: return PAR_PITCH;
    case KW_VOL: return PAR_VOL;
    case KW_CUT: return PAR_CUT;
    case KW_RES: return PAR_RES;
    case KW_PAN: return PAR_PAN;
    }
    return -1;
}

int column_of(int kind)
{
    // The order must match the COL_ constants: the position found is used as the column in
    // PARS_IDX and compared with them.
    static const int cols[] = {KW_BASE, KW_ILEVEL, KW_ATIME, KW_ALEVEL, KW_DTIME, KW_DLEVEL, KW_STIME,
                               KW_SLEVEL, KW_RTIME, KW_RLEVEL, KW_LFO, KW_LFOTIME, KW_LFOTYPE, KW_LFOTICKS};
    for (int i = 0; i < (int)(sizeof cols / sizeof cols[0]); i++)
        if (cols[i] == kind)
            return i;
    return -1;
}

int controller_of(int kind)
{
    switch (kind) {
    case KW_KEY: return DEP_KEY;
    case KW_VEL: return DEP_VEL;
    case KW_CAT: return DEP_CAT;
    case KW_BEND: return DEP_BEND;
    case KW_MOD: return DEP_MOD;
    case KW_EXPR: return DEP_EXPR;
    }
    return -1;
}

// "." then a column, the row already read.
int dotted_column(conf_ctx *c)
{
    if (next_tok(c) != '.')
        conf_cb(c, "'.' expected");
    int col = column_of(next_tok(c));
    if (col < 0)
        conf_cb(c, "modulator not implemented");
    return col;
}

// Stored form of a parameter value: written times 0 and 127 skip and hold the stage, volume
// levels at -127 or below sit on the floor.
int32_t stored_par(int row, int col, int32_t v)
{
    bool time = col == COL_ATIME || col == COL_DTIME || col == COL_STIME || col == COL_RTIME;
    if (time && v == 0)
        return TIME_SKIP;
    // The match is exact: 127 and 127.0 hold, while 126.5 stays a number.
    if (time && v == 127 * FP20_ONE)
        return TIME_HOLD;
    bool level = col == COL_BASE || col == COL_ILEVEL || col == COL_ALEVEL || col == COL_DLEVEL ||
                 col == COL_SLEVEL || col == COL_RLEVEL;
    // So vol.base at -127 and at -200 both become VOL_FLOOR; other rows keep the number.
    if (row == PAR_VOL && level && v <= -127 * FP20_ONE)
        return VOL_FLOOR;
    return v;
}

// The column decides the form of the value: lfoticks takes a plain integer, lfotype a word stored
// as its index, and the others an fp20 number passed through stored_par.
void parameter_line(conf_ctx *c, layer *l, int row)
{
    int col = dotted_column(c);
    int32_t v;
    if (col == COL_LFOTICKS) {
        v = integer_line(c);
        if (v < 0 || v > CONF_LFOTICKSMAX)
            conf_apply_fail(c, "lfo ticks out of range");
    } else if (col == COL_LFOTYPE) {
        if (next_tok(c) != TK_ID)
            conf_cb(c, "lfo type expected");
        char word[CONF_STRMAX + 1];
        // Copied out because reading the line end clears tok.text.
        snprintf(word, sizeof word, "%s", c->tok.text);
        expect_eol(c, "endline expected");
        v = 0;
        while (v < 6 && strcmp(lfotypes[v], word) != 0)
            v++;
        if (v == 6)
            conf_apply_fail(c, "no such lfo type");
    } else {
        v = stored_par(row, col, number_line(c));
    }
    l->pars[PARS_IDX(row, col)] = v;
}

// "vel.cut.base 12" passes DEP_VEL, the index of the cut row's base column and 12 * FP20_ONE to
// layer_dep. Unlike in a parameter line, the amount does not go through stored_par, so 0 and 127
// are plain numbers here.
void dependency_line(conf_ctx *c, layer *l, int src)
{
    if (next_tok(c) != '.')
        conf_cb(c, "'.' expected");
    int row = row_of(next_tok(c));
    if (row < 0)
        conf_cb(c, "parameter not implemented");
    int col = dotted_column(c);
    int32_t amount = number_line(c);
    if (!layer_dep(l, src, PARS_IDX(row, col), amount))
        conf_apply_fail(c, "too many controls");
}

// The index is a position in wavemap_list, and conf_load fills conf_wavemaps in the same order.
// Maps defined after the lookup must join the list behind the earlier ones, or stored indexes
// would shift.
int wavemap_index(const char *name)
{
    int i = 0;
    for (const wavemap *m = wavemap_list; m; m = m->next, i++)
        if (strcmp(m->name, name) == 0)
            return i;
    return -1;
}

void layer_statements(conf_ctx *c, patch *p, layer *l)
{
    for (int kind; (kind = next_statement(c)) != '}';) {
        int row = row_of(kind), src = controller_of(kind);
        if (row >= 0) {
            parameter_line(c, l, row);
            continue;
        }
        if (src >= 0) {
            dependency_line(c, l, src);
            continue;
        }
        // A column word such as "atime" can't start a line without a row before it.
        if (column_of(kind) >= 0)
            conf_cb(c, "parameter not implemented");
        switch (kind) {
        case KW_WAV: {
            char name[CONF_STRMAX + 1];
            name_line(c, name, sizeof name);
            int w = wavemap_index(name);
            if (w < 0)
                conf_apply_fail(c, "no such wave");
            l->wav = w;
            continue;
        }
        case KW_SHAPE: {
            // Collected apart from the layer, so that it changes only after all four pass; "0 10
            // 100 127" is accepted, "0 20 10 127" is refused.
            int32_t s[4];
            for (int i = 0; i < 4; i++) {
                next_tok(c);
                s[i] = range_bound(c);
            }
            if (!(s[0] <= s[1] && s[1] <= s[2] && s[2] <= s[3]))
                conf_cb(c, "bad shape definition");
            expect_eol(c, "endline expected");
            memcpy(l->shape, s, sizeof s);
            continue;
        }
        case KW_DELAY:
            l->delay = integer_line(c);
            if (l->delay < 0 || l->delay > CONF_DELAYMAX)
                conf_apply_fail(c, "delay out of range");
            continue;
        case KW_FILT: {
            // The position is stored as the filter type, off being 0, so reordering the list would
            // change what layers hold.
            static const int types[] = {KW_OFF, KW_LOWPASS, KW_HIGHPASS, KW_BANDPASS, KW_BANDREJ, KW_PEAK};
            int t = 0, k = next_tok(c);
            while (t < 6 && types[t] != k)
                t++;
            if (t == 6)
                conf_cb(c, "wrong filter type");
            expect_eol(c, "endline expected");
            l->filt = t;
            continue;
        }
        case KW_RELEASE: {
            int k = next_tok(c);
            if (k != KW_NOFF && k != KW_NEVER)
                conf_cb(c, "wrong release type");
            expect_eol(c, "endline expected");
            l->release = k == KW_NEVER;
            continue;
        }
        case KW_OUTPUT: {
            int k = next_tok(c);
            if (k != KW_MAIN && k != KW_FX)
                conf_cb(c, "wrong output destination");
            // Checked on the spot, so the fx block has to precede the layers that send to it.
            if (k == KW_FX && p->fx == PATCH_FX_NONE)
                conf_cb(c, "no fx for this patch");
            expect_eol(c, "endline expected");
            l->output = k == KW_FX ? LAYER_OUT_FX : LAYER_OUT_MAIN;
            continue;
        }
        default:
            conf_cb(c, "'}' expected");
        }
    }
}

void layer_statement(conf_ctx *c, patch *p)
{
    // The name has to be there but is not kept.
    if (next_tok(c) != TK_ID)
        conf_cb(c, "name expected after 'layer'");
    layer *l = nullptr;
    // A layer is free while its wav is LAYER_WAV_NONE; it counts as taken once its block's wav
    // line has been read.
    for (layer &cand : p->layer) {
        if (cand.wav == LAYER_WAV_NONE) {
            l = &cand;
            break;
        }
    }
    if (!l)
        conf_cb(c, "too many layers");
    expect_open(c);
    layer_statements(c, p, l);
}

void patch_definition(conf_ctx *c, int drum)
{
    if (next_tok(c) != TK_INT)
        conf_cb(c, "number expected after 'patch'");
    if (c->tok.value < 0 || c->tok.value > 127)
        conf_cb(c, drum ? "key not in 0..127 range" : "patch not in 0..127 range");
    // Fetched before the next token is read, which resets tok.value.
    patch *p = drum ? drumkey_set(c->tok.value) : patch_set(c->tok.value);
    if (next_tok(c) == TK_STR) {
        size_t n = strlen(c->tok.text);
        // Equal length is refused too: the copy needs a byte for the terminator.
        if (n >= sizeof p->name)
            conf_cb(c, "patch name too long");
        memcpy(p->name, c->tok.text, n + 1);
        next_tok(c);
    }
    if (c->tok.kind != '{')
        conf_cb(c, "'{' expected");
    for (int kind; (kind = next_statement(c)) != '}';) {
        switch (kind) {
        case KW_CKEY:
            p->ckey = integer_line(c);
            continue;
        case KW_TEMPO: {
            int32_t t = integer_line(c);
            if (t < 20 || t > 480)
                conf_apply_fail(c, "tempo out of range");
            // The bounds keep the divisor between 480 and 11520. A tempo of 120 gives 1440000000 /
            // 2880 = 500000.
            p->tempo = 1440000000 / (24 * t);
            continue;
        }
        case KW_FX:
            fx_statement(c, p);
            continue;
        case KW_LAYER:
            layer_statement(c, p);
            continue;
        default:
            conf_cb(c, "'}' expected");
        }
    }
}

// Declared ahead because load_statement and read_file call each other.
void read_file(const conf_ctx *parent, const char *path);

void load_statement(conf_ctx *c)
{
    if (next_tok(c) != TK_STR)
        conf_cb(c, "string expected after 'load'");
    char path[CONF_PATHMAX + 1];
    join_path(c, path, c->tok.text);
    expect_eol(c, "endline expected after 'load'");
    // The top file has depth 0, so the deepest file allowed has depth 7. The limit also stops a
    // file that loads itself.
    if (c->depth + 1 >= CONF_MAXDEPTH)
        conf_apply_fail(c, "load nested too deeply");
    // Read in place: what the nested file defines is there for the statements after this line.
    read_file(c, path);
}

void read_file(const conf_ctx *parent, const char *path)
{
    conf_ctx ctx;
    conf_ctx *c = &ctx;
    c->parent = parent;
    c->depth = parent ? parent->depth + 1 : 0;
    snprintf(c->path, sizeof c->path, "%s", path);
    snprintf(c->prefix, sizeof c->prefix, "%s", path);
    char *slash = strrchr(c->prefix, '/');
    slash ? (void)(slash[1] = 0) : (void)(c->prefix[0] = 0);
    c->text = nullptr;
    c->zone = nullptr;
    c->stmt_line = 1;
    logx(1, "loading %s", path);
    size_t size = 0;
    c->text = (char *)appdata_loadres("Tandrel", "Synth", path, &size);
    if (!c->text) {
        // No reader error: the bank simply lacks this file. The user still hears about it.
        if (parent)
            log_report("%s: %d: can't read %s", parent->path, parent->stmt_line, path);
        else
            log_report("%s/Tandrel/Synth/%s: can't read the sound bank; the internal synthesizer is silent",
                       appdata_sysdir(), path);
        return;
    }
    // The lexer works directly on c->text, which must stay until the last token is read; ~conf_ctx
    // frees it on return.
    conf_lex_init(&c->lx, c->text, size);
    for (;;) {
        // inside is false only here: between definitions the text may end.
        switch (next_tok(c, false)) {
        case TK_EOT:
            return;
        case TK_EOL:
            continue;
        case KW_WAV:
            wav_definition(c);
            continue;
        case KW_PATCH:
            patch_definition(c, 0);
            continue;
        case KW_DRUMKEY:
            patch_definition(c, 1);
            continue;
        case KW_LOAD:
            load_statement(c);
            continue;
        default:
            conf_cb(c, "definition expected");
        }
    }
}

}  // namespace

void conf_load(const char *path)
{
    memset(conf_wavemaps, 0, sizeof conf_wavemaps);
    read_file(nullptr, path);
    int i = 0;
    for (wavemap *m = wavemap_list; m; m = m->next, i++) {
        // Tested before the store, so exactly CONF_NWAVEMAP maps are accepted.
        if (i == CONF_NWAVEMAP) {
            log_report("%s: too many waves", path);
            xabort();
        }
        conf_wavemaps[i] = m;
    }
}
