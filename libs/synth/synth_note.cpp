// Notes: allocation (stealing the oldest note of the busiest channel at full polyphony), the
// choice of a zone per layer, note-off, hold and release.
#include "synth/synth_state.h"
#include "synth/wave.h"
#include "utils/log.h"
#include "utils/rnd.h"

// Takes the link that points at the note, so it can unlink without a search. The voices must be
// gone already, as only the note itself returns to the pool. The count of stolen notes is logged
// once, when the last note ends.
static void note_free(synth_state *s, synth_note **link)
{
    synth_note *nt = *link;
    *link = nt->next;
    pool_del(&s->notes, nt);
    if (--s->nnotes == 0 && s->stolen > 0) {
        logx(1, "max polyphony reached, killed %u notes", (unsigned)s->stolen);
        s->stolen = 0;
    }
}

static void note_voices_del(synth_state *s, synth_note *nt)
{
    for (tone *&t : nt->voice)
        if (t) {
            tone_del(s, t);
            t = nullptr;
        }
}

void synth_note_kill(synth_state *s, synth_note **link)
{
    note_voices_del(s, *link);
    note_free(s, link);
}

// The oldest note of the channel with the most notes (the lowest channel on a tie), unlinked with
// its voices deleted, for reuse.
static synth_note *steal(synth_state *s)
{
    int best = -1, most = 0;
    for (int c = 0; c < SYNTH_NCHAN; c++) {
        int n = 0;
        for (synth_note *nt = s->chan[c].notes; nt; nt = nt->next)
            n++;
        if (n > most) {
            most = n;
            best = c;
        }
    }
    if (best < 0)
        return nullptr;
    // New notes go in at the head, so the last in the list is the oldest.
    synth_note **link = &s->chan[best].notes;
    while ((*link)->next)
        link = &(*link)->next;
    synth_note *nt = *link;
    *link = nullptr;
    note_voices_del(s, nt);
    logx(2, "killed chan = 0x%x, key = 0x%x, vel = 0x%x", (unsigned)best, (unsigned)nt->key, (unsigned)nt->vel);
    s->stolen++;
    return nt;
}

// A stolen note keeps its place in nnotes, so only a note from the pool raises the count. Its
// fields are left for synth_noteon to set.
static synth_note *note_alloc(synth_state *s)
{
    if (s->nnotes >= s->maxnotes) {
        if (s->stolen == 0)
            logx(1, "%d notes reached, dropping", s->nnotes);
        if (synth_note *nt = steal(s))
            return nt;
    }
    s->nnotes++;
    return (synth_note *)pool_new(&s->notes);
}

void synth_noteon(synth_state *s, int c, int32_t key, int32_t vel)
{
    synth_chan &ch = s->chan[c];
    // Breath above zero replaces the key's velocity, for the choice of zone as well.
    if (ch.breath > 0)
        vel = ch.breath;
    const patch *pt = ch.program == PATCH_PERCUSSION ? conf_drumkeys[key] : conf_patches[ch.program];
    if (!pt)
        return;
    // Releases this channel's notes on the key ckey, by force. It runs before note_alloc, so a
    // note that ends here makes room and may save a steal.
    if (pt->ckey >= 0)
        for (synth_note **link = &ch.notes; *link;)
            link = (*link)->key == pt->ckey ? synth_chan_noff_do(s, link, 1) : &(*link)->next;
    synth_note *nt = note_alloc(s);
    for (tone *&t : nt->voice)
        t = nullptr;
    nt->patch = pt;
    nt->state = NOTE_DOWN;
    nt->key = key;
    nt->vel = vel;
    nt->breath = ch.breath;
    nt->tun = s->keytun[key];
    // Summed in 64 bits, then saturated. Key 60 without tuning, scale or drift gives -4 semitones,
    // as 64 is the zero point. The double remainder keeps the index positive: key 1 with modkey 5
    // gives -4, then 8.
    fp20_t pitch = fp_sat32((int64_t)s->keytun[key] + key * FP20_ONE + s->scale[((key - s->modkey) % 12 + 12) % 12] +
                            s->drift - 64 * FP20_ONE);
    for (int li = 0; li < PATCH_NLAYER; li++) {
        const layer &l = pt->layer[li];
        if (l.wav < 0 || l.wav >= CONF_NWAVEMAP)
            continue;
        // Drawn anew for each layer, so the layers of one note may pick their zones differently.
        int r = (int)(rnd_next() >> 25);
        const wavemap *m = conf_wavemaps[l.wav];
        const wave *z = m ? wave_lookup(m->waves, key, vel, r) : nullptr;
        if (z)
            nt->voice[li] = tone_start(s, nt, li, z, pitch, &ch);
    }
    nt->next = ch.notes;
    ch.notes = nt;
}

// Ends one note per call, the newest still down on that key; a key struck twice needs two
// note-offs. Under hold the note is only marked.
void synth_noteoff(synth_state *s, int c, int32_t key)
{
    synth_chan &ch = s->chan[c];
    for (synth_note **link = &ch.notes; *link; link = &(*link)->next) {
        synth_note *nt = *link;
        if (nt->state != NOTE_DOWN || nt->key != key)
            continue;
        if (ch.hold)
            nt->state = NOTE_HELD;
        else
            synth_chan_noff_do(s, link, 0);
        return;
    }
}

// Returns the link to go on from: the note's own next when a voice still sounds, or the same link,
// now leading to the following note, when the note was freed. Unless forced, voices whose layer
// has release 1 play on untouched. A note without voices is freed at once.
synth_note **synth_chan_noff_do(synth_state *s, synth_note **link, int forced)
{
    synth_note *nt = *link;
    int alive = 0;
    for (tone *&t : nt->voice) {
        if (!t)
            continue;
        if ((!forced && t->lay->release == 1) || t->released || tone_rel(s, t)) {
            alive = 1;
        } else {
            tone_del(s, t);
            t = nullptr;
        }
    }
    if (alive) {
        nt->state = NOTE_RELEASED;
        return &nt->next;
    }
    note_free(s, link);
    return link;
}
