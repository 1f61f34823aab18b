// One synthesizer instance: 16 MIDI channels, up to 64 sounding notes of up to four layer voices,
// and its three hosted effects. Everything the audio thread touches comes from fixed pools made
// at init.
#pragma once
#include <cstddef>
#include <cstdint>

#include "synth/aplug.h"
#include "synth/patch.h"
#include "synth/synth.h"
#include "synth/tone.h"
#include "utils/fixed.h"
#include "utils/pool.h"

#define SYNTH_MAXNOTES 64
#define SYNTH_NTONES (SYNTH_MAXNOTES * PATCH_NLAYER)
#define SYNTH_NHOOKS (SYNTH_NTONES * TONE_MAXHOOKS)  // every event a voice can hold at full polyphony
#define SYNTH_MSGMAX 520
#define SYNTH_NKEYS 128
#define SYNTH_DRIFTMAX (128 * FP20_ONE)  // bound of the modulation drift, either way
#define SYNTH_SHAREMAX 1024  // longest chunk over which the voices of a note share their resampling

// Note states.
#define NOTE_DOWN 0
#define NOTE_HELD 1      // by the channel's hold flag after its note-off
#define NOTE_RELEASED 2  // its voices are in their release

struct synth_note {
    struct synth_note *next;  // the next (older) note of its channel
    struct tone *voice[PATCH_NLAYER];
    const struct patch *patch;
    int32_t state;
    int32_t key, vel;
    int32_t breath;  // nonzero while the note follows breath
    fp20_t tun;      // per-key tuning deviation it started with
};

struct synth_chan {
    struct synth_note *notes;  // newest first
    int32_t bend, pressure, mod, pan, expr, vol, hold, program, rev, cho, breath;
};

// A hosted effect.
struct fx_instance {
    const struct aplug_ops *ops;
    const char *name;  // "sat", "rev", "cho"
    aplug_handle h;
    int32_t vol_level, rev_level, cho_level;  // 0 .. 128, saturation only
    int32_t nin, nout;
    int32_t *in[APLUG_MAXBUF], *out[APLUG_MAXBUF];
    int32_t vol_gain, rev_gain, cho_gain;  // level x 1056832 (fp27)
    // Blocks of silent input skip an effect whose state would give only zeros: idle moves that
    // state over them (1 when it did). The state is empty while `fresh` (from start, or a reset
    // that empties it, to the first sound) or after `quiet_after` frames of silence (-1: never);
    // `zeros` counts the silent frames since the last sound.
    int (*idle)(aplug_handle h, int32_t n);
    int32_t quiet_after, zeros, fresh;
    // An effect whose state need not fall exactly silent (the reverb's integer feedback keeps a
    // limit cycle of a few LSB for ever) is emptied by its reset once its input has been silent and
    // its output below FX_QUIET_LEVEL for `quiet_hold` frames (0: never), then skipped as a fresh
    // one; `quiet` counts those frames.
    int32_t quiet_hold, quiet;
};
// -120 dBFS of the fp27 full scale, held for the longest reverb time the reverb offers (4 s): far
// below hearing, and held long enough that any tail still in the effect has shown at its output.
#define FX_QUIET_LEVEL 134
#define FX_QUIET_SECONDS 4
#define FX_LEVEL_GAIN 1056832  // 2^27 / 127, rounded down

enum { FX_SAT, FX_REV, FX_CHO };

struct synth_state {
    // MIDI parser (synth_midi.cpp).
    int32_t status, running, count, expect;
    uint8_t msg[SYNTH_MSGMAX];
    struct pool notes;
    struct synth_chan chan[SYNTH_NCHAN];
    fp20_t keytun[SYNTH_NKEYS];
    fp20_t scale[12];
    int32_t modkey;
    fp20_t drift;
    int32_t master;  // volume steps
    int32_t nnotes, maxnotes, stolen;
    int32_t rate;    // rate code
    int32_t blksz;   // given to start: the effects' buffers hold this many samples
    struct pool tones, hooks;
    struct fx_instance *fx[3];  // FX_SAT, FX_REV, FX_CHO
    struct tone_shared share[SYNTH_SHAREMAX];  // one note's resampling at a time (synth_run.cpp)
    const struct tone_ktab *ktabs[TONE_NKTABS];  // kernel tables voices made, by step (tone_render.cpp)
    void *host_arg;
    const struct aplug_host_ops *host;
};

// Instance operations of the table.
aplug_handle synth_init(const struct aplug_host_ops *host, void *arg);
void synth_done(aplug_handle h);
int synth_start(aplug_handle h, int32_t rate, int32_t blksz);
void synth_stop(aplug_handle h);
void synth_reset(aplug_handle h);
void synth_run(aplug_handle h, int32_t **in, int32_t **out, int32_t n);
void synth_onctl(aplug_handle h, int32_t ctl, int32_t val);
void synth_midi(aplug_handle h, const uint8_t *data, size_t len);

// Channel settings; each does nothing when the value is unchanged.
void synth_chan_vol(struct synth_state *s, int c, int32_t v);
void synth_chan_pan(struct synth_state *s, int c, int32_t v);
void synth_chan_rev(struct synth_state *s, int c, int32_t v);
void synth_chan_cho(struct synth_state *s, int c, int32_t v);
void synth_chan_pc(struct synth_state *s, int c, int32_t v);
void synth_chan_mod(struct synth_state *s, int c, int32_t v);
void synth_chan_breath(struct synth_state *s, int c, int32_t v);
void synth_chan_expr(struct synth_state *s, int c, int32_t v);
void synth_chan_pressure(struct synth_state *s, int c, int32_t v);
void synth_chan_bend(struct synth_state *s, int c, int32_t v);
void synth_chan_hold(struct synth_state *s, int c, int32_t on);
void synth_chan_sust(struct synth_state *s, int c, int32_t on);
void synth_chan_reset(struct synth_state *s, int c);
void synth_chan_notevel(struct synth_state *s, int c, int32_t key, int32_t v);
void synth_chan_notetun(struct synth_state *s, int c, int32_t key, fp20_t t);
// Saturation levels from channel c's volume (with the master volume) and sends, when its program's
// patch goes through the saturation.
void synth_chan_satlevels(struct synth_state *s, int c);
// Control source src of every voice of a note changes by d.
void note_ctl(struct synth_state *s, struct synth_note *nt, int32_t src, int32_t d);

// Notes (synth_note.cpp).
void synth_noteon(struct synth_state *s, int c, int32_t key, int32_t vel);
void synth_noteoff(struct synth_state *s, int c, int32_t key);
// Releases the note at *link; returns the link where the caller goes on.
struct synth_note **synth_chan_noff_do(struct synth_state *s, struct synth_note **link, int forced);
// Unlinks the note at *link, deletes its voices and returns its record to the pool.
void synth_note_kill(struct synth_state *s, struct synth_note **link);
// Block rendering (synth_run.cpp): renders n samples of every voice of a note into the bus set of
// its output ("main" or "fx"), deleting the voices that end; 0 when none is left.
int synth_note_render(struct synth_state *s, struct synth_note *nt, const struct tone_bus *main_bus,
                      const struct tone_bus *fx_bus, int32_t n);
// n samples of every sounding note into those bus sets; notes whose voices have all ended go.
void synth_voices_render(struct synth_state *s, const struct tone_bus *main_bus, const struct tone_bus *fx_bus,
                         int32_t n);
