// The synthesizer instance: creation with its pools and hosted effects, start and stop of the
// effects' buffers, reset, and its own five controls.
#include <cstring>

#include "rev/fx_tables.h"
#include "rev/rev.h"
#include "synth/chorus.h"
#include "synth/sat.h"
#include "synth/synth_state.h"
#include "utils/fatal.h"
#include "utils/log.h"
#include "utils/xmalloc.h"

// The hosted effects get a host table whose setctl can be called but discards the report, so an
// effect's own control changes do not reach the synthesizer's host.
static void fx_setctl(void *, int32_t, int32_t) {}
static const aplug_host_ops fx_host_ops = {fx_setctl, nullptr, nullptr};

// fades: the effect's reset empties its state, so that a quiet state may be emptied.
static fx_instance *fx_new(const aplug_ops *ops, const char *name, int (*idle)(aplug_handle, int32_t),
                          int32_t quiet_after, bool fades)
{
    fx_instance *f = (fx_instance *)xmalloc(sizeof *f);
    std::memset(f, 0, sizeof *f);
    f->ops = ops;
    f->name = name;
    f->idle = idle;
    f->quiet_after = quiet_after;
    // -1 only marks the effect as one that may be emptied; fx_start replaces it with a frame
    // count. Zero stays zero and switches fade_out off for this effect.
    f->quiet_hold = fades ? -1 : 0;  // in frames from the rate at start
    aplug_info info;
    std::memset(&info, 0, sizeof info);
    ops->info(&info);
    // The buffer arrays hold APLUG_MAXBUF pointers, so larger counts are cut to that.
    f->nin = info.nin < APLUG_MAXBUF ? info.nin : APLUG_MAXBUF;
    f->nout = info.nout < APLUG_MAXBUF ? info.nout : APLUG_MAXBUF;
    f->h = ops->init(&fx_host_ops, nullptr);
    if (!f->h) {
        // Freed here because the instance is not yet in the state's fx array, where state_free
        // would find it.
        xfree(f);
        xfatal("%s: couldn't init aplug", name);
    }
    return f;
}

static void fx_freebufs(fx_instance *f)
{
    for (int i = 0; i < APLUG_MAXBUF; i++) {
        xfree(f->in[i]);
        xfree(f->out[i]);
        // Cleared so that state_free, which comes here again after a stop, does not free the same
        // buffers twice.
        f->in[i] = f->out[i] = nullptr;
    }
}

static void fx_start(fx_instance *f, int32_t rate, int32_t blksz)
{
    for (int i = 0; i < f->nin; i++)
        f->in[i] = (int32_t *)xmalloc(sizeof(int32_t) * blksz);
    for (int i = 0; i < f->nout; i++)
        f->out[i] = (int32_t *)xmalloc(sizeof(int32_t) * blksz);
    if (!f->ops->start(f->h, rate, blksz))
        xfatal("%s: couldn't start aplug", f->name);
    // Marks the state as empty, so that skip may ask idle at the first silent chunk instead of
    // waiting for enough zeros.
    f->fresh = 1;
    f->zeros = 0;
    f->quiet = 0;
    // Non-zero is either the -1 from fx_new or the count of an earlier start; both are recomputed
    // for the new rate.
    if (f->quiet_hold)
        f->quiet_hold = rev_rates[rate] * FX_QUIET_SECONDS;
}

static void pool_free(pool *p)
{
    // The state is zeroed at creation, so null items mean that creation failed before this pool
    // was set up.
    if (!p->items)
        return;
    if (p->used)
        logx(1, "%s: WARNING: %u items still allocated", p->name, (unsigned)p->used);
    pool_done(p);
}

// Releases whatever exists, also of a state left half made by a fatal error.
static void state_free(synth_state *s)
{
    static const int done_order[3] = {FX_SAT, FX_REV, FX_CHO};
    for (int i : done_order)
        if (fx_instance *f = s->fx[i]) {
            f->ops->done(f->h);
            fx_freebufs(f);
            xfree(f);
            s->fx[i] = nullptr;
        }
    pool_free(&s->notes);
    pool_free(&s->hooks);
    pool_free(&s->tones);
    xfree(s);
}

// The state pointer lives outside the protected block and the memory is zeroed right after
// allocation. When a later step fails, state_free can therefore tell from null pointers what was
// never made.
aplug_handle synth_init(const aplug_host_ops *host, void *arg)
{
    if (aplug_failed())
        return nullptr;
    synth_state *s = nullptr;
    int ok = aplug_protect([&] {
        s = (synth_state *)xmalloc(sizeof *s);
        std::memset(s, 0, sizeof *s);
        s->host = host;
        s->host_arg = arg;
        // Full volume: master_volume stores its 7-bit value minus 136, and 127 - 136 = -9.
        s->master = -9;
        logx(1, "master volume: %d", s->master);
        s->maxnotes = SYNTH_MAXNOTES;
        pool_init(&s->tones, "tone", sizeof(tone), SYNTH_NTONES);
        pool_init(&s->hooks, "hook", sizeof(hook), SYNTH_NHOOKS);
        pool_init(&s->notes, "note", sizeof(synth_note), SYNTH_MAXNOTES);
        for (int c = 0; c < SYNTH_NCHAN; c++)
            synth_chan_reset(s, c);
        // The reverb's tail never falls exactly silent: it is emptied once quiet; the chorus forgets
        // its input with its ring; the saturation looks at its own state, and is emptied once quiet
        // too when its filters keep a remainder.
        s->fx[FX_REV] = fx_new(&rev_plugin_ops, "rev", rev_idle, -1, true);
        s->fx[FX_CHO] = fx_new(&chorus_plugin_ops, "cho", chorus_idle, CHORUS_RINGLEN, false);
        s->fx[FX_SAT] = fx_new(&sat_plugin_ops, "sat", sat_idle, 0, true);
    });
    if (!ok) {
        if (s)
            aplug_protect([&] { state_free(s); });
        return nullptr;
    }
    return s;
}

// Unlike the other entry points this does not test aplug_failed, so an instance is also released
// after a fatal error.
void synth_done(aplug_handle h)
{
    synth_state *s = (synth_state *)h;
    if (!s)
        return;
    aplug_protect([&] {
        if (s->blksz > 0)
            synth_stop(s);
        state_free(s);
    });
}

// rate is an index from 0 to 14 into rev_rates, not a frequency. A running instance is stopped
// first, since fx_start overwrites the buffer pointers. Returns 0 on a bad argument or a fatal
// error.
int synth_start(aplug_handle h, int32_t rate, int32_t blksz)
{
    synth_state *s = (synth_state *)h;
    if (!s || aplug_failed() || rate < 0 || rate >= 15 || blksz < 1)
        return 0;
    if (s->blksz > 0)
        synth_stop(s);
    return aplug_protect([&] {
        logx(2, "synth_start");
        s->rate = rate;
        // A block size above zero is also the mark of a started instance: synth_run renders only
        // then, and synth_done and a new start stop it first.
        s->blksz = blksz;
        static const int start_order[3] = {FX_REV, FX_CHO, FX_SAT};
        for (int i : start_order)
            fx_start(s->fx[i], rate, blksz);
        logx(2, "synth_start: done");
    });
}

void synth_stop(aplug_handle h)
{
    synth_state *s = (synth_state *)h;
    if (!s)
        return;
    aplug_protect([&] {
        logx(2, "synth_stop");
        static const int stop_order[3] = {FX_REV, FX_CHO, FX_SAT};
        for (int i : stop_order) {
            s->fx[i]->ops->stop(s->fx[i]->h);
            fx_freebufs(s->fx[i]);
        }
    });
    // Set outside the protected block, so the instance counts as stopped even when an effect
    // failed in its stop.
    s->blksz = 0;
}

void synth_reset(aplug_handle h)
{
    synth_state *s = (synth_state *)h;
    if (!s || aplug_failed())
        return;
    aplug_protect([&] {
        logx(2, "synth_reset");
        static const int reset_order[3] = {FX_REV, FX_CHO, FX_SAT};
        for (int i : reset_order)
            s->fx[i]->ops->reset(s->fx[i]->h);
        // The reverb was made with quiet_after -1, so skip never takes it for empty by counting
        // zeros; only this flag allows that.
        s->fx[FX_REV]->fresh = 1;  // its reset empties it; the chorus's keeps the ring
    });
}

// An own control is applied to every channel alike. Control 0 takes a value in the gapless
// numbering of synth_patch_program and ignores one without a patch; the other four are clamped, so
// 200 sets 127. Effect controls get their value unchanged.
void synth_onctl(aplug_handle h, int32_t ctl, int32_t val)
{
    synth_state *s = (synth_state *)h;
    if (!s || aplug_failed())
        return;
    aplug_protect([&] {
        if (ctl >= 0 && ctl < SYNTH_NOWNCTL) {
            if (ctl == 0) {
                int32_t prog = synth_patch_program(val);
                if (prog < 0)
                    return;
                for (int c = 0; c < SYNTH_NCHAN; c++)
                    synth_chan_pc(s, c, prog);
                return;
            }
            // Slot 0 is never called, as the patch control has returned above.
            static void (*const set[SYNTH_NOWNCTL])(synth_state *, int, int32_t) = {
                nullptr, synth_chan_vol, synth_chan_pan, synth_chan_rev, synth_chan_cho};
            int32_t v = val < 0 ? 0 : val > 127 ? 127 : val;
            for (int c = 0; c < SYNTH_NCHAN; c++)
                set[ctl](s, c, v);
            return;
        }
        int32_t fxctl;
        int fx = synth_fx_ctl(ctl, &fxctl);  // synth_fx_table order: saturation, reverb, chorus
        if (fx >= 0)
            s->fx[fx]->ops->onctl(s->fx[fx]->h, fxctl, val);
    });
}
