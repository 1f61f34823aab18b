// Channel settings: volume, pan, sends, program, the controllers that move the voices' bases,
// hold, reset, and the per-key velocity and tuning changes.
#include <cstring>

#include "synth/synth_state.h"
#include "synth/tone_tables.h"
#include "utils/fatal.h"
#include "utils/log.h"

// Calls f(voice) for every voice of channel c.
template <class F> static void each_voice(synth_state *s, int c, F f)
{
    for (synth_note *nt = s->chan[c].notes; nt; nt = nt->next)
        for (tone *t : nt->voice)
            if (t)
                f(t);
}

// f must not unlink or free the note, because the loop reads its next pointer afterwards.
// synth_chan_hold walks the links itself for that reason.
template <class F> static void each_note(synth_state *s, int c, F f)
{
    for (synth_note *nt = s->chan[c].notes; nt; nt = nt->next)
        f(nt);
}

// The sum is formed in 64 bits, so a large move stops at the int32_t limits instead of wrapping.
static void add_clamped(int32_t &v, int64_t d)
{
    int64_t r = v + d;
    v = r > INT32_MAX ? INT32_MAX : r < INT32_MIN ? INT32_MIN : (int32_t)r;
}

// d is the change of the control, not its new value. Callers take the difference before they
// overwrite the old value and pass each change once; otherwise the parameters drift away from the
// control.
void note_ctl(synth_state *s, synth_note *nt, int32_t src, int32_t d)
{
    for (tone *t : nt->voice)
        if (t) {
            layer_ctlpars(t->lay, src, t->pars, d);
            tone_refresh(s, t);
        }
}

// The patch of channel c's program goes through the saturation.
static bool chan_satpatch(synth_state *s, int c)
{
    const patch *p = conf_patches[s->chan[c].program & 127];
    if (!p || p->fx == PATCH_FX_NONE)
        return false;
    if (p->fx != PATCH_FX_SAT)
        xfatal("synth_chan_getfx: bad patch fx number");
    // Also false when no saturation is present, so callers may use s->fx[FX_SAT] without a test
    // after a true result.
    return s->fx[FX_SAT] != nullptr;
}

// A send or volume level (0 .. 128) of the saturation from x volume steps.
static int32_t sat_level(int32_t x)
{
    // These bounds keep the index between 0 and 485: -359 reads entry 0 and 126 the last one used.
    if (x < -359)
        return 0;
    if (x > 126)
        return 128;
    return voltab[x + 359] >> 20;
}

// The state has one saturation for its channels, so the channel that called last decides its
// levels. Reads the stored settings, hence callers store the new value first.
void synth_chan_satlevels(synth_state *s, int c)
{
    if (!chan_satpatch(s, c))
        return;
    fx_instance *f = s->fx[FX_SAT];
    const synth_chan &ch = s->chan[c];
    f->vol_level = sat_level(ch.vol + s->master);
    f->rev_level = sat_level(ch.rev);
    f->cho_level = sat_level(ch.cho);
    f->vol_gain = f->vol_level * FX_LEVEL_GAIN;
    f->rev_gain = f->rev_level * FX_LEVEL_GAIN;
    f->cho_gain = f->cho_level * FX_LEVEL_GAIN;
}

void synth_chan_vol(synth_state *s, int c, int32_t v)
{
    synth_chan &ch = s->chan[c];
    if (v == ch.vol)
        return;
    // The values are converted before subtracting, so the voices move by a difference in volume
    // steps rather than in controller units.
    int32_t d = synth_steps(v) - synth_steps(ch.vol);
    each_voice(s, c, [&](tone *t) {
        // Voices on another bus are left alone; the level of a saturated patch follows through
        // synth_chan_satlevels below.
        if (t->bus == LAYER_OUT_MAIN) {
            add_clamped(t->pars[PARS_IDX(PAR_VOL, COL_BASE)], d);
            tone_refresh(s, t);
        }
    });
    ch.vol = v;
    synth_chan_satlevels(s, c);
}

void synth_chan_pan(synth_state *s, int c, int32_t v)
{
    synth_chan &ch = s->chan[c];
    if (v == ch.pan)
        return;
    each_voice(s, c, [&](tone *t) {
        if (t->bus == LAYER_OUT_MAIN) {
            // One pan unit is 1.0 in fp20: a move from 64 to 74 adds 10 * 2^20 to the base.
            add_clamped(t->pars[PARS_IDX(PAR_PAN, COL_BASE)], (int64_t)(v - ch.pan) * FP20_ONE);
            tone_refresh(s, t);
        }
    });
    ch.pan = v;
}

// The send gain is read per sample: no refresh.
static void chan_send(synth_state *s, int c, int32_t v, int32_t synth_chan::*field, int32_t tone::*gain)
{
    synth_chan &ch = s->chan[c];
    if (v == ch.*field)
        return;
    // The gain is absolute and the same for the channel's voices, so it is computed once and
    // assigned, not moved by a difference like the volume.
    int32_t level = synth_level(synth_steps(v));
    each_voice(s, c, [&](tone *t) {
        if (t->bus == LAYER_OUT_MAIN)
            t->*gain = level;
    });
    ch.*field = v;
    synth_chan_satlevels(s, c);
}

void synth_chan_rev(synth_state *s, int c, int32_t v) { chan_send(s, c, v, &synth_chan::rev, &tone::rev); }
void synth_chan_cho(synth_state *s, int c, int32_t v) { chan_send(s, c, v, &synth_chan::cho, &tone::cho); }

// The saturation takes the settings of the patch's "fx" block.
static void sat_apply(synth_state *s, const patch *p)
{
    // Call only after chan_satpatch returned true for the channel: neither f nor p is tested for
    // null here.
    fx_instance *f = s->fx[FX_SAT];
    for (int32_t i = 0; i < conf_plugin_nctl; i++) {
        f->ops->onctl(f->h, i, p->fxval[i]);
        // The control record is needed just for the message, so it is not fetched at lower log
        // levels.
        if (log_level > 1) {
            aplug_ctlinfo ci;
            std::memset(&ci, 0, sizeof ci);
            f->ops->ctlinfo(i, &ci);
            if (ci.type == APLUG_CTL_SELECT && f->ops->selinfo) {
                char text[APLUG_TEXTMAX] = "";
                f->ops->selinfo(i, p->fxval[i], text);
                logx(2, "%s: %s -> %s", f->name, ci.name, text);
            } else {
                logx(2, "%s: %s -> %d", f->name, ci.name, p->fxval[i]);
            }
        }
    }
}

void synth_chan_pc(synth_state *s, int c, int32_t v)
{
    synth_chan &ch = s->chan[c];
    if (v == ch.program)
        return;
    // Stored before chan_satpatch, which looks up the patch of the current program. Sounding notes
    // are not touched. The levels are sent along with the controls because the saturation may
    // still hold those of another channel.
    ch.program = v;
    if (chan_satpatch(s, c)) {
        sat_apply(s, conf_patches[v & 127]);
        synth_chan_satlevels(s, c);
    }
}

// A controller that moves note control src by its change.
static void chan_ctl(synth_state *s, int c, int32_t v, int32_t synth_chan::*field, int32_t src)
{
    synth_chan &ch = s->chan[c];
    if (v == ch.*field)
        return;
    // Going from 10 to 30 passes 20 to the notes; going back passes -20 and restores their bases
    // unless a limit was hit.
    int32_t d = v - ch.*field;
    each_note(s, c, [&](synth_note *nt) { note_ctl(s, nt, src, d); });
    ch.*field = v;
}

void synth_chan_mod(synth_state *s, int c, int32_t v) { chan_ctl(s, c, v, &synth_chan::mod, DEP_MOD); }
void synth_chan_expr(synth_state *s, int c, int32_t v) { chan_ctl(s, c, v, &synth_chan::expr, DEP_EXPR); }
void synth_chan_pressure(synth_state *s, int c, int32_t v) { chan_ctl(s, c, v, &synth_chan::pressure, DEP_CAT); }
void synth_chan_bend(synth_state *s, int c, int32_t v) { chan_ctl(s, c, v, &synth_chan::bend, DEP_BEND); }

void synth_chan_breath(synth_state *s, int c, int32_t v)
{
    synth_chan &ch = s->chan[c];
    if (v == ch.breath)
        return;
    each_note(s, c, [&](synth_note *nt) {
        // A breath of 0 marks a note that does not follow the controller.
        if (!nt->breath)
            return;
        // Measured from the note's own breath, not the channel's, as notes can hold different
        // values.
        int32_t d = v - nt->breath;
        nt->breath = v;  // a note whose breath reaches 0 stops following it
        for (int li = 0; li < PATCH_NLAYER; li++)
            if (tone *t = nt->voice[li]) {
                // The layer weight is computed anew from v, while the dependencies on velocity are
                // moved by the difference in note_ctl.
                t->weight = tone_weight(t->lay, v);
                logx(3, "weight[%u] = {fp:%u,%d}", (unsigned)li, 27u, t->weight);
            }
        note_ctl(s, nt, DEP_VEL, d);
    });
    ch.breath = v;
}

void synth_chan_hold(synth_state *s, int c, int32_t on)
{
    synth_chan &ch = s->chan[c];
    if (on == ch.hold)
        return;
    ch.hold = on;
    if (on) {
        // Pressing the pedal detaches the sounding notes from breath; releasing it does not attach
        // them again.
        each_note(s, c, [](synth_note *nt) { nt->breath = 0; });
        return;
    }
    // Walks by link rather than by note, because a note-off may take the note out of the list;
    // synth_chan_noff_do returns the link to go on from.
    for (synth_note **link = &ch.notes; *link;)
        link = (*link)->state == NOTE_HELD ? synth_chan_noff_do(s, link, 0) : &(*link)->next;
}

// Controller 65 is a second hold pedal sharing the flag: releasing it must not leave held notes
// sounding for ever.
void synth_chan_sust(synth_state *s, int c, int32_t on) { synth_chan_hold(s, c, on); }

void synth_chan_reset(synth_state *s, int c)
{
    synth_chan &ch = s->chan[c];
    // synth_note_kill has to unlink the first note, or this loop would not end. With no notes
    // left, the controllers below can be set directly, without moving any voice.
    while (ch.notes)
        synth_note_kill(s, &ch.notes);
    ch.hold = 0;
    // 8192 is the centre of the 14-bit bend range. Volume, pan, sends and program survive a reset.
    ch.bend = 8192;
    ch.pressure = 0;
    ch.mod = 0;
    ch.expr = 127;
    ch.breath = 0;
}

// Several notes may sound on one key; each moves by the distance from its own velocity, and a key
// without notes changes nothing.
void synth_chan_notevel(synth_state *s, int c, int32_t key, int32_t v)
{
    each_note(s, c, [&](synth_note *nt) {
        if (nt->key == key && v != nt->vel) {
            note_ctl(s, nt, DEP_VEL, v - nt->vel);
            nt->vel = v;
        }
    });
}

void synth_chan_notetun(synth_state *s, int c, int32_t key, fp20_t t)
{
    each_note(s, c, [&](synth_note *nt) {
        if (nt->key == key && t != nt->tun) {
            // The change passed for DEP_KEY is in fp20, unlike the whole-number changes of the
            // controllers above.
            note_ctl(s, nt, DEP_KEY, t - nt->tun);
            nt->tun = t;
        }
    });
}
