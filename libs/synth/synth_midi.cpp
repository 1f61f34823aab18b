// The MIDI byte stream: running status, system-exclusive collection, channel messages, the
// general-MIDI reset and master volume, single-note tuning, and the private scale, modulation,
// velocity, tuning and parameter messages (manufacturer 7D, sub-identifier 0E).
#include <cstring>

#include "synth/synth.h"
#include "synth/synth_state.h"
#include "utils/fatal.h"
#include "utils/log.h"

// Message length by high nibble of the status, status byte included.
static const int32_t voice_len[16] = {0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 2, 2, 3, 0};

// In the order of own_ctls, since each value is the control's offset within a channel's group.
enum { REPORT_PC, REPORT_VOL, REPORT_PAN, REPORT_REV, REPORT_CHO };

// Host numbering gives each channel a group of SYNTH_NOWNCTL controls: with five, pan (2) of
// channel 2 is 2 * 5 + 2 = 12. A host without setctl gets no reports.
static void report(synth_state *s, int c, int k, int32_t v)
{
    if (s->host && s->host->setctl)
        s->host->setctl(s->host_arg, c * SYNTH_NOWNCTL + k, v);
}

// Reports the value read back from the channel after the setter ran, not the one received. Hold
// and sustain are switches: 63 is off, 64 is on.
static void controller(synth_state *s, int c, int32_t num, int32_t v)
{
    synth_chan &ch = s->chan[c];
    switch (num) {
    case 1: synth_chan_mod(s, c, v); break;
    case 2: synth_chan_breath(s, c, v); break;
    case 7: synth_chan_vol(s, c, v); report(s, c, REPORT_VOL, ch.vol); break;
    case 10: synth_chan_pan(s, c, v); report(s, c, REPORT_PAN, ch.pan); break;
    case 11: synth_chan_expr(s, c, v); break;
    case 64: synth_chan_hold(s, c, v >= 64); break;
    case 65: synth_chan_sust(s, c, v >= 64); break;
    case 91: synth_chan_rev(s, c, v); report(s, c, REPORT_REV, ch.rev); break;
    case 93: synth_chan_cho(s, c, v); report(s, c, REPORT_CHO, ch.cho); break;
    default: break;
    }
}

static void channel_msg(synth_state *s, const uint8_t *m)
{
    int c = m[0] & 15;
    switch (m[0] >> 4) {
    case 0x8: synth_noteoff(s, c, m[1]); break;
    case 0x9:
        // A note-on with velocity 0 is a note-off by MIDI convention, which lets a sender keep one
        // running status for both.
        if (m[2] > 0)
            synth_noteon(s, c, m[1], m[2]);
        else
            synth_noteoff(s, c, m[1]);
        break;
    case 0xB: controller(s, c, m[1], m[2]); break;
    case 0xC:
        synth_chan_pc(s, c, m[1]);
        report(s, c, REPORT_PC, s->chan[c].program);
        break;
    case 0xD: synth_chan_pressure(s, c, m[1]); break;
    // The low seven bits come first: data bytes 0 and 64 give 8192, the centre of the range 0 to
    // 16383.
    case 0xE: synth_chan_bend(s, c, m[2] * 128 + m[1]); break;
    default: break;  // polyphonic pressure
    }
}

static void gm_reset(synth_state *s)
{
    logx(2, "GM reset");
    logx(2, "synth_gmon");
    for (fp20_t &k : s->keytun)
        k = 0;
    for (fp20_t &p : s->scale)
        p = 0;
    s->modkey = 0;
    s->drift = 0;
    for (int c = 0; c < SYNTH_NCHAN; c++) {
        synth_chan &ch = s->chan[c];
        // Comes before the setters, so that the reset cannot undo the values they give.
        synth_chan_reset(s, c);
        synth_chan_vol(s, c, 127);
        synth_chan_pan(s, c, 64);
        synth_chan_rev(s, c, 64);
        synth_chan_cho(s, c, 64);
        // Channels count from 0 here, so 9 and 10 are MIDI channels 10 and 11.
        synth_chan_pc(s, c, c == 9 || c == 10 ? PATCH_PERCUSSION : 0);
        report(s, c, REPORT_PAN, ch.pan);
        report(s, c, REPORT_VOL, ch.vol);
        report(s, c, REPORT_REV, ch.rev);
        report(s, c, REPORT_CHO, ch.cho);
        report(s, c, REPORT_PC, ch.program);
    }
    s->master = -9;
}

// Shifts sounding voices by the difference from the old level, so their other volume settings
// survive. Going from 127 to 100 moves master from -9 to -36 and each base by -27 units. Only
// voices on the main bus are shifted; the saturation's levels are set anew for each channel at the
// end.
static void master_volume(synth_state *s, int32_t m)
{
    logx(2, "GM master vol %u", (unsigned)m);
    int32_t master = m - 136;
    if (master == s->master)
        return;
    int64_t d = (int64_t)(master - s->master) * FP20_ONE;
    for (int c = 0; c < SYNTH_NCHAN; c++)
        for (synth_note *nt = s->chan[c].notes; nt; nt = nt->next)
            for (tone *t : nt->voice)
                if (t && t->bus == LAYER_OUT_MAIN) {
                    int32_t &base = t->pars[PARS_IDX(PAR_VOL, COL_BASE)];
                    // The sum is formed in 64 bits and saturated, so repeated changes cannot wrap
                    // the base around.
                    base = fp_sat32(base + d);
                    tone_refresh(s, t);
                }
    s->master = master;
    for (int c = 0; c < SYNTH_NCHAN; c++)
        synth_chan_satlevels(s, c);
}

// Three 7-bit bytes: semitones, then 1/16384 semitone, as fp20.
static fp20_t pitch3(const uint8_t *b) { return (b[0] * (1 << 14) + b[1] * (1 << 7) + b[2]) * 64; }

static void tuning_change(synth_state *s, const uint8_t *m, size_t len)
{
    logx(3, "Tuning change");
    uint32_t count = m[6];
    // Seven header bytes, four per entry and the closing F7; one entry makes 12 bytes. The check
    // also keeps the reads below inside the message.
    if (len != 8 + 4 * (size_t)count) {
        logx(1, "wrong tuning sysex size, len = %zu, count = %u", len, count);
        return;
    }
    for (uint32_t i = 0; i < count; i++) {
        const uint8_t *e = m + 7 + 4 * i;
        int32_t key = e[0];
        // Stores the offset from the key's normal pitch: key 60 with bytes 60, 64, 0 is pitch
        // 60.5, hence an offset of half a semitone.
        s->keytun[key] = pitch3(e + 1) - key * FP20_ONE;
        logx(3, "Tuning key = 0x%x, pitch = {fp:%u,%d}", (unsigned)key, 20u, s->keytun[key]);
    }
}

static void scale_change(synth_state *s, const uint8_t *m)
{
    // Entries are offsets around 64, so bytes 64, 0, 0 mean no change. Twelve of them after five
    // header bytes, plus F7, make the 42 bytes private_msg asks for.
    for (int i = 0; i < 12; i++)
        s->scale[i] = pitch3(m + 5 + 3 * i) - 64 * FP20_ONE;
    // Key and drift were built up from the old scale, so they start over with the new one.
    s->modkey = 0;
    s->drift = 0;
    logx(2, "Scale change:");
    for (size_t i = 0; i < 12; i++)
        logx(2, "\tpitch[%zu] = {fp:%u,%d}", i, 20u, s->scale[i]);
}

// Moves the scale to key t (0 to 11) and collects the pitch shift in drift. Up from key 2 to 7
// adds scale[5]; down from 7 to 2 subtracts the same scale[5], so the pair cancels out. A reset
// takes scale[t] alone, whatever came before.
static void modulation(synth_state *s, int kind, int32_t t)
{
    static const char *const names[3] = {"Mod-up", "Mod-down", "Mod-reset"};
    if (t > 11) {
        logx(1, "%s out of range", names[kind]);
        return;
    }
    int64_t drift = s->drift;
    if (kind == 0)
        drift += s->scale[(t - s->modkey + 12) % 12];
    else if (kind == 1)
        drift -= s->scale[(s->modkey - t + 12) % 12];
    else
        drift = s->scale[t];
    // Repeated modulations in one direction would grow it without end: it stays within the range of
    // the keys' own pitches, so a note's pitch sum cannot overflow.
    s->drift = drift > SYNTH_DRIFTMAX ? SYNTH_DRIFTMAX : drift < -SYNTH_DRIFTMAX ? -SYNTH_DRIFTMAX : (int32_t)drift;
    s->modkey = t;
    logx(2, "%s: key = %d, dirft = {fp:%u,%d}", names[kind], t, 20u, s->drift);
}

// Each length counts the F0, the four header bytes after it, the data and the F7, and is tested
// before data is used; a message of another length is ignored.
static void private_msg(synth_state *s, const uint8_t *m, size_t len)
{
    switch (m[4]) {
    case 0x01:
        if (len == 42)
            scale_change(s, m);
        break;
    case 0x02:
    case 0x03:
    case 0x04:
        if (len == 7)
            modulation(s, m[4] - 2, m[5]);
        break;
    case 0x05:
        if (len == 9 && m[5] < SYNTH_NCHAN) {
            logx(2, "Chg-vel: ch = %d, key = %d, vel = %d", m[5], m[6], m[7]);
            synth_chan_notevel(s, m[5], m[6], m[7]);
        }
        break;
    case 0x06:
        if (len == 11 && m[5] < SYNTH_NCHAN) {
            fp20_t t = pitch3(m + 7) - m[6] * FP20_ONE;
            logx(2, "Chg-tun: ch = %d, key = %d, tun = {fp:%u,%d}", m[5], m[6], 20u, t);
            synth_chan_notetun(s, m[5], m[6], t);
        }
        break;
    case 0x07:
        if (len == 10) {
            // Both numbers come low seven bits first: bytes 3 and 1 give 1 * 128 + 3 = 131.
            int32_t idx = m[6] * 128 + m[5], val = m[8] * 128 + m[7];
            logx(2, "Chg-par: idx = %d, val = %d", idx, val);
            // The control of that index (the host numbers it 80 + idx, after the 16 x 5 channel
            // settings); a value outside its range is ignored, as no host could set it.
            aplug_ctlinfo ci;
            // An index no control has leaves nvals at this zero, so the test below refuses every
            // value.
            memset(&ci, 0, sizeof ci);
            synth_ctlinfo(idx, &ci);
            if (val < ci.nvals)
                synth_onctl(s, idx, val);
        }
        break;
    default:
        break;
    }
}

// Lengths include F0 and F7. The device byte m[2] is not compared, so messages for any device are
// taken. Master volume uses only the high data byte, m[6].
static void sysex(synth_state *s, const uint8_t *m, size_t len)
{
    logx(3, "received sysex: {sysex:%p,%zu}", (const void *)m, len);
    if (len == 6 && m[1] == 0x7E && m[3] == 0x09)
        gm_reset(s);
    else if (len == 8 && m[1] == 0x7F && m[3] == 0x04 && m[4] == 0x01)
        master_volume(s, m[6]);
    else if (len >= 12 && m[1] == 0x7F && m[3] == 0x08 && m[4] == 0x02 && m[5] == 0)
        tuning_change(s, m, len);
    else if (len >= 7 && m[1] == 0x7D && m[3] == 0x0E)
        private_msg(s, m, len);
}

// The parser's state stays in the instance, so a message may be split over several synth_midi
// calls.
static void midi_byte(synth_state *s, uint8_t b)
{
    // Real-time bytes may fall inside any message; returning before any state changes keeps that
    // message intact.
    if (b >= 0xF8)
        return;
    if (b == 0xF0) {
        s->status = 0xF0;
        s->msg[0] = 0xF0;
        // No count ever equals 0 after a byte is stored, so only F7 completes the collection.
        s->expect = 0;
        s->count = 1;
        return;
    }
    if (b == 0xF7) {
        if (s->status == 0xF0) {
            // There is room for it, because data bytes stop one place short of the buffer's end.
            s->msg[s->count++] = 0xF7;
            sysex(s, s->msg, (size_t)s->count);
        }
        // Takes up the last channel status again, also after a dropped message. With none seen yet
        // this is 0 and data bytes are ignored.
        s->status = s->running;
        s->expect = voice_len[s->status >> 4];
        s->count = 0;
        return;
    }
    if (b >= 0xF1) {
        s->status = 0;
        return;
    }
    if (b >= 0x80) {
        // A status byte inside a system-exclusive message ends up here too and discards what was
        // collected.
        s->msg[0] = b;
        s->expect = voice_len[b >> 4];
        s->status = s->running = b;
        s->count = 1;
        return;
    }
    if (s->status == 0)
        return;
    // Running status: after 90 3C 64, the bytes 40 64 alone make a second note-on, with the status
    // put back in front.
    if (s->count == 0) {
        s->msg[0] = (uint8_t)s->status;
        s->count = 1;
    }
    if (s->count > SYNTH_MSGMAX - 2) {
        s->status = 0;  // overlong: dropped, data ignored up to the next status byte or F7
        return;
    }
    s->msg[s->count++] = b;
    if (s->count == s->expect) {
        logx(3, "midi voice event: {midiev:%p}", (const void *)s->msg);
        channel_msg(s, s->msg);
        s->count = 0;
    }
}

void synth_midi(aplug_handle h, const uint8_t *data, size_t len)
{
    synth_state *s = (synth_state *)h;
    if (!s || !data || aplug_failed())
        return;
    aplug_protect([&] {
        for (size_t i = 0; i < len; i++)
            midi_byte(s, data[i]);
    });
}
