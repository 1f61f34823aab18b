/*
 * Adds a stereo chorus to an output: the sum of the two inputs goes into a ring, and voices read
 * it back at slowly swept delays and are mixed with the dry signal. chorus_init makes a silent
 * state, chorus_onctl sets the mix levels, and chorus_start allocates the ring and places the
 * voices; without a ring, process and idle change nothing. chorus_process and chorus_idle share
 * the sweep state and must advance it identically.
 */
#include "synth/chorus.h"

#include <cstring>

#include "rev/fx_tables.h"
#include "utils/fatal.h"
#include "utils/fixed.h"
#include "utils/xmalloc.h"

static const int32_t QUARTER = 1 << 25;  // 0.25 in fp27

// Each side has four voices at 0.25, so its weights sum to 1.0, and no voice feeds both sides.
static const struct {
    int32_t wl, wr;
    int32_t m;      // delay factor, percent of 2 ms
    double freq;    // LFO frequency, Hz
} voices[CHORUS_NVOICES] = {
    {0, QUARTER, 100, 0.73},       {QUARTER, 0, 106, 0.763125}, {0, QUARTER, 125, 0.8625},
    {QUARTER, 0, 156, 1.028125},   {0, QUARTER, 200, 1.26},     {QUARTER, 0, 256, 1.558125},
    {0, QUARTER, 325, 1.9225},     {QUARTER, 0, 406, 2.353125},
};

void chorus_info(aplug_info *info)
{
    std::memset(info, 0, sizeof *info);
    info->nin = 2;
    info->nout = 2;
    info->nctl = 1;
    info->preset = "default";
}

void chorus_ctlinfo(int32_t ctl, aplug_ctlinfo *ci)
{
    // Any other index gets just an empty label; the rest of ci stays as the caller left it.
    if (ctl != 0) {
        ci->label[0] = 0;
        return;
    }
    std::memset(ci, 0, sizeof *ci);
    ci->type = APLUG_CTL_INT;
    ci->nvals = 128;
    ci->defval = 127;
    std::strcpy(ci->name, "wet_level");
    std::strcpy(ci->label, "Level");
}

aplug_handle chorus_init(const aplug_host_ops *host, void *arg)
{
    chorus_state *c = nullptr;
    if (aplug_failed())
        return nullptr;
    aplug_protect([&] {
        c = (chorus_state *)xmalloc(sizeof *c);
        std::memset(c, 0, sizeof *c);
        c->host = host;
        c->arg = arg;
    });
    return c;
}

// The ring belongs to the started state: stop frees it, so start/stop cycles do not leak.
static void free_ring(chorus_state *c)
{
    if (c->ring) {
        xfree(c->ring);
        c->ring = nullptr;
    }
}

void chorus_done(aplug_handle h)
{
    chorus_state *c = (chorus_state *)h;
    if (!c)
        return;
    aplug_protect([&] {
        free_ring(c);
        xfree(c);
    });
}

int chorus_start(aplug_handle h, int32_t rate, int32_t blksz)
{
    chorus_state *c = (chorus_state *)h;
    if (!c || aplug_failed() || rate < 0 || rate >= FX_NRATES)
        return 0;
    return aplug_protect([&] {
        // A second start without a stop in between would otherwise lose the old ring.
        free_ring(c);
        c->rate = rate;
        c->ring = (int32_t *)xmalloc(CHORUS_RINGLEN * sizeof(int32_t));
        std::memset(c->ring, 0, CHORUS_RINGLEN * sizeof(int32_t));
        c->wpos = 0;
        double fs = rev_rates[rate];
        double centre = fs / 500 * 2048;                 // 2 ms
        int32_t depth = (int32_t)(fs / 1050 * 2048);     // about 0.95 ms
        for (int k = 0; k < CHORUS_NVOICES; k++) {
            chorus_voice &v = c->voice[k];
            v.wl = voices[k].wl;
            v.wr = voices[k].wr;
            // A 32nd of the LFO cycle: at 48000 Hz and 0.73 Hz this is 2054 samples. It must not
            // be zero, since lfo_step divides by it.
            v.period = (int32_t)(fs / voices[k].freq * 0.03125);
            v.index = 0;
            v.count = 0;
            v.centre = (int32_t)(centre * voices[k].m / 100);
            v.delay = (uint32_t)v.centre;
            v.inc = 0;
            v.depth = depth;
        }
    });
}

void chorus_stop(aplug_handle h)
{
    chorus_state *c = (chorus_state *)h;
    if (c)
        aplug_protect([&] { free_ring(c); });
}

void chorus_reset(aplug_handle h) {}

void chorus_onctl(aplug_handle h, int32_t ctl, int32_t val)
{
    chorus_state *c = (chorus_state *)h;
    if (!c || aplug_failed() || ctl != 0)
        return;
    if (val < 0)
        val = 0;
    if (val > 127)
        val = 127;
    // At 127 wet is 67108832, just under 0.5 in fp27, and dry is 0; at 0 wet is 0 and dry is
    // 134217664, just under 1.0.
    c->wet = val * 528416;
    c->dry = (127 - val) * 1056832;
}

// The next LFO step of a voice: its delay sweeps to the step's target over one period.
static inline void lfo_step(chorus_voice &v)
{
    v.count = v.period;
    int32_t t = v.centre + (int32_t)(((int64_t)v.depth * chorus_lfo[v.index]) >> 27);
    v.index = (v.index + 1) & 31;
    // Starting from the delay actually reached keeps the division's remainder from adding up over
    // the steps.
    v.inc = (t - (int32_t)v.delay) / v.period;
}

void chorus_process(aplug_handle h, int32_t **in, int32_t **out, int32_t n)
{
    chorus_state *c = (chorus_state *)h;
    if (!c || !c->ring || aplug_failed())
        return;
    const uint32_t mask = CHORUS_RINGLEN - 1;
    int32_t *ring = c->ring;
    for (int32_t f = 0; f < n; f++) {
        int32_t a = in[0][f], b = in[1][f];
        ring[c->wpos] = fp_sat32((int64_t)a + b);
        // Stepping before the reads leaves w one past the newest sample, so a whole delay of 1
        // reads the newest and 0 the oldest in the ring.
        c->wpos = (c->wpos + 1) & mask;
        uint32_t w = c->wpos;
        int64_t left = 0, right = 0;
        for (chorus_voice &v : c->voice) {
            if (v.count == 0)
                lfo_step(v);
            // The delay splits into whole samples and 11 fraction bits; r << 16 makes the fraction
            // fp27. A delay of 3072 is 1.5 samples: i is 1, r is 1024, and o lies halfway between
            // the two newest samples.
            uint32_t i = v.delay >> 11, r = v.delay & 2047;
            int32_t p = ring[(w - i) & mask], q = ring[(w - i - 1) & mask];
            int32_t o = (int32_t)(p + (((int64_t)(r << 16) * ((int64_t)q - p)) >> 27));  // between p and q
            v.delay += (uint32_t)v.inc;
            v.count--;
            left += (int64_t)o * v.wl;
            right += (int64_t)o * v.wr;
        }
        out[0][f] = fp_sat32(out[0][f] + (((int64_t)c->dry * a + (int64_t)c->wet * fp_sat32(left >> 27)) >> 27));
        out[1][f] = fp_sat32(out[1][f] + (((int64_t)c->dry * b + (int64_t)c->wet * fp_sat32(right >> 27)) >> 27));
    }
}

int chorus_idle(aplug_handle h, int32_t n)
{
    chorus_state *c = (chorus_state *)h;
    if (!c || !c->ring || aplug_failed())
        return 0;
    c->wpos = (c->wpos + (uint32_t)n) & (CHORUS_RINGLEN - 1);
    for (chorus_voice &v : c->voice)
        for (int32_t k = n; k > 0;) {
            if (v.count == 0)
                lfo_step(v);
            // Runs to the next LFO step at most. With n 256, count 100 and period 2054, it moves
            // 100 samples, takes a step, then moves 156 and leaves count at 1898.
            const int32_t m = k < v.count ? k : v.count;
            // Unsigned arithmetic gives the same wrapped result as adding inc m times in
            // chorus_process.
            v.delay += (uint32_t)v.inc * (uint32_t)m;
            v.count -= m;
            k -= m;
        }
    return 1;
}

const aplug_ops chorus_plugin_ops = {
    chorus_info, chorus_ctlinfo, nullptr, nullptr, nullptr, chorus_init, chorus_done, chorus_start,
    chorus_stop, chorus_reset, chorus_process, chorus_onctl, nullptr, nullptr, nullptr, nullptr, nullptr,
};
