/*
 * Distorts a signal with a table curve and adds the result to the output. sat_onctl turns control
 * values into a gain, filter coefficients and a curve; sat_process uses them to take each sample
 * through two filters, interpolation, shaping, decimation and a last filter. sat_start has to come
 * before the filter controls, because their coefficients are looked up for the rate it stores.
 */
#include "synth/sat.h"

#include <cstring>

#include "rev/fx_tables.h"
#include "utils/fatal.h"
#include "utils/fixed.h"
#include "utils/xmalloc.h"


// The position of an entry is its control number; the cases of sat_onctl and the 4 in sat_selinfo
// depend on this order.
static const aplug_ctlinfo sat_ctls[SAT_NCTLS] = {
    {APLUG_CTL_INT, 0, 128, 127, "level", "Output Level"},
    {APLUG_CTL_INT, 0, 128, 38, "prehp", "Input Hi-Pass Freq"},
    {APLUG_CTL_INT, 0, 128, 117, "prelp", "Input Lo-Pass Freq"},
    {APLUG_CTL_INT, 0, 128, 117, "postlp", "Input Lo-Pass Freq"},
    {APLUG_CTL_SELECT, 0, SAT_NSHAPES, 12, "wave_shape", "Wave shape function"},
};

void sat_info(aplug_info *info)
{
    std::memset(info, 0, sizeof *info);
    info->nin = 1;
    info->nout = 1;
    info->nctl = SAT_NCTLS;
    info->preset = "default";
}

// A bad number is reported by an empty label alone; the other fields keep what the caller had in
// them.
void sat_ctlinfo(int32_t ctl, aplug_ctlinfo *ci)
{
    if (ctl < 0 || ctl >= SAT_NCTLS) {
        ci->label[0] = 0;
        return;
    }
    *ci = sat_ctls[ctl];
}

void sat_selinfo(int32_t ctl, int32_t val, char *text)
{
    text[0] = 0;
    if (ctl == 4 && val >= 0 && val < SAT_NSHAPES)
        std::strcpy(text, sat_tabs[val].name);
}

aplug_handle sat_init(const aplug_host_ops *host, void *arg)
{
    sat_state *s = nullptr;
    if (aplug_failed())
        return nullptr;
    aplug_protect([&] {
        s = (sat_state *)xmalloc(sizeof *s);
        // With level and low-pass coefficients at 0 the instance stays silent until its controls
        // are sent.
        std::memset(s, 0, sizeof *s);
        s->host = host;
        s->arg = arg;
        s->shape = sat_tabs[0].tab;  // replaced by the host's defaults
    });
    return s;
}

void sat_done(aplug_handle h)
{
    if (h)
        aplug_protect([&] { xfree(h); });
}

// Coefficients, level and curve are kept, so a reset needs no controls sent again. The counter can
// restart at 0 because the ring is emptied with it.
static void clear_signal(sat_state *s)
{
    std::memset(s->over, 0, sizeof s->over);
    s->hp.state = s->lp.state = s->post.state = 0;
    s->hp.prev = 0;
    s->n = 0;
    s->opos = 0;
}

int sat_start(aplug_handle h, int32_t rate, int32_t blksz)
{
    sat_state *s = (sat_state *)h;
    if (!s || aplug_failed() || rate < 0 || rate >= FX_NRATES)
        return 0;
    s->rate = rate;
    clear_signal(s);
    return 1;
}

void sat_stop(aplug_handle h) {}

void sat_reset(aplug_handle h)
{
    if (h)
        clear_signal((sat_state *)h);
}

// Filter values come unchecked from the sound bank's effect statements: they are bounded here.
static int32_t pole(const sat_state *s, int32_t v)
{
    if (v < 0)
        v = 0;
    if (v > 127)
        v = 127;
    return sat_filt_pole[s->rate][v];
}

void sat_onctl(aplug_handle h, int32_t ctl, int32_t val)
{
    sat_state *s = (sat_state *)h;
    if (!s || aplug_failed())
        return;
    aplug_protect([&] {
        switch (ctl) {
        case 0:
            // 127 gives 67108832, just under half of 1.0 in fp27.
            s->level = (val < 0 ? 0 : val > 127 ? 127 : val) * 528416;
            break;
        case 1:
            // With coefficient 0 the high-pass adds up the input's changes, which from a cleared
            // state reproduces the input.
            s->hp.coef = val <= 0 ? 0 : pole(s, val);
            break;
        case 2:
            // At -1.0 the low-pass closes the whole gap to its input in one step, so 127 switches
            // it off.
            s->lp.coef = val >= 127 ? -FP27_ONE : pole(s, val);
            break;
        case 3:
            s->post.coef = val >= 127 ? -FP27_ONE : pole(s, val);
            break;
        case 4:
            // A shape number is not clamped like the other values: a bad one is fatal, before it
            // can index outside sat_tabs.
            if (val < 0 || val >= SAT_NSHAPES)
                xfatal("sat_onctl: bad shape number");
            s->shape = sat_tabs[val].tab;
            break;
        default:
            xfatal("sat_onctl: %u: bad control number", (unsigned)ctl);
        }
    });
}

int32_t sat_shape_point(const int32_t *tab, int32_t u)
{
    const int32_t one = 1 << 27;
    if (u < -one)
        return tab[2];
    if (u >= one)  // +1.0 itself too: the cubic would read one entry past the table
        return tab[1026];
    // The range -1.0 to 1.0 is cut into 1024 steps of 2^18; s is the position within the step,
    // widened to fp27. For u = 0, j is 512 and s is 0, so the result is tab[514].
    int32_t j = (u + one) >> 18;
    int64_t s = (int64_t)(u & 0x3FFFF) << 9;
    int64_t s2 = (s * s) >> 27, s3 = (s2 * s) >> 27;
    const int32_t *p = tab + j + 1;  // p[0] .. p[3]: the cubic runs between p[1] and p[2]
    // The four weights are twice the Catmull-Rom ones, which avoids halves; the final division by
    // 2 undoes it.
    int64_t c1 = 2 * (int64_t)one - 5 * s2 + 3 * s3;
    int64_t c2 = s + 4 * s2 - 3 * s3;
    int64_t c3 = s3 - s2;
    int64_t c0 = s - 2 * s2 + s3;
    int64_t sum = ((c1 * p[1]) >> 27) + ((c2 * p[2]) >> 27) + ((c3 * p[3]) >> 27) - ((c0 * p[0]) >> 27);
    return (int32_t)(sum / 2);
}

// The table holds one half of a symmetric kernel, with the centre at index 64; d must stay within
// -64 to 64.
static inline int32_t kern(int d) { return sat_kern[64 - (d < 0 ? -d : d)]; }

void sat_process(aplug_handle h, int32_t **in, int32_t **out, int32_t n)
{
    sat_state *s = (sat_state *)h;
    if (!s || aplug_failed())
        return;
    // The ring length is a power of two, so masking also wraps the unsigned differences below that
    // go under 0.
    const uint32_t mask = SAT_OVERLEN - 1;
    int64_t *over = s->over;
    for (int32_t f = 0; f < n; f++) {
        int32_t x = in[0][f];
        s->hp.state += ((int64_t)x - s->hp.prev) * (1 << 27) + (int64_t)s->hp.coef * (int32_t)(s->hp.state >> 27);
        s->hp.prev = x;
        int32_t y = (int32_t)(s->hp.state >> 27);
        s->lp.state -= (int64_t)s->lp.coef * ((int64_t)y - (int32_t)(s->lp.state >> 27));
        int32_t z = (int32_t)(s->lp.state >> 27);
        s->n++;
        s->opos = (8 * s->n) & mask;
        uint32_t t = s->opos;  // this input sits at 8 n

        // Spread the input over the oversampled points it reaches (the kernel is 0 at +-64).
        for (int d = -63; d <= 63; d++)
            over[(t + d) & mask] += (int64_t)kern(d) * z;
        // The eight points at 8 (n - 8) + r have every contribution now: shape them in place.
        for (int r = 0; r < 8; r++) {
            // The next input sits at t + 8 and reaches down to t - 55, so t - 64 to t - 57 are
            // final. The slot changes from 2^-54 units to fp27 here.
            int64_t &pt = over[(t - 64 + r) & mask];
            pt = sat_shape_point(s->shape, (int32_t)(pt >> 27));
        }
        // Decimate around 8 (n - 15): 15 input samples of delay.
        uint32_t c = (t - 120) & mask;
        // The window runs from t - 183 to t - 57, the newest point shaped so far. With the inputs
        // reaching t + 63, 247 of the 256 slots are in use; the slots freed below must be 0 before
        // later inputs add to them.
        int64_t sum = (int64_t)kern(0) * over[c];
        for (int d = 1; d < 64; d++)
            sum += (int64_t)kern(d) * (over[(c - d) & mask] + over[(c + d) & mask]);
        int32_t v = (int32_t)((sum >> 27) / 8);
        // Points that left the decimation window become free slots.
        for (int r = 0; r < 8; r++)
            over[(c - 63 + r) & mask] = 0;

        s->post.state -= (int64_t)s->post.coef * ((int64_t)v - (int32_t)(s->post.state >> 27));
        // Adds to the output, so the caller has to clear or fill the buffer first.
        out[0][f] += (int32_t)(((int64_t)s->level * (int32_t)(s->post.state >> 27)) >> 27);
    }
}

int sat_idle(aplug_handle h, int32_t n)
{
    sat_state *s = (sat_state *)h;
    // hp.prev counts as state because a zero after a nonzero input is still a step for the
    // high-pass. A curve that does not map 0 to 0 makes output even from silence.
    if (!s || aplug_failed() || s->hp.state || s->hp.prev || s->lp.state || s->post.state ||
        sat_shape_point(s->shape, 0))
        return 0;
    int64_t any = 0;
    for (int64_t v : s->over)
        any |= v;
    if (any)
        return 0;
    s->n += (uint32_t)n;
    s->opos = (8 * s->n) & (SAT_OVERLEN - 1);
    return 1;
}

const aplug_ops sat_plugin_ops = {
    sat_info, sat_ctlinfo, sat_selinfo, nullptr, nullptr, sat_init, sat_done, sat_start, sat_stop,
    sat_reset, sat_process, sat_onctl, nullptr, nullptr, nullptr, nullptr, nullptr,
};
