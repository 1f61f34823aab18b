// The reverb's records, lifecycle and controls. Controls only store values and mark updates;
// the costly part runs at the next block's start (rev_process.cpp).
#include "rev/rev.h"

#include <cstring>
#include <initializer_list>

#include "utils/fatal.h"
#include "utils/log.h"
#include "utils/numtext.h"
#include "utils/snfmt.h"
#include "utils/xmalloc.h"

// Connects the reverb to the host's operation table. rev_ctls, indexed by control number, sets the
// range that rev_onctl accepts, and one heap state carries buffers, ramp targets and marks between
// calls. rev_init makes that state without buffers, rev_start allocates them, and rev_stop and
// rev_done free them. Controls belong after rev_start, because bypass and low cut read tables by
// the stored rate straight away. rev_reset then snaps ramps and delays to their targets, so
// playing starts without a glide.
static const aplug_ctlinfo rev_ctls[REV_NCTLS] = {
    {APLUG_CTL_SWITCH, 0, 2, 0, "bypass", "Bypass"},
    {APLUG_CTL_INT, 0, 128, 83, "mix", "Mix"},
    {APLUG_CTL_INT, 0, 128, 27, "depth", "Diffusion"},
    {APLUG_CTL_SELECT, 0, REV_NMODELS, 1, "model", "Vaskum size"},
    {APLUG_CTL_SELECT, 0, REV_NPANS, 8, "pan", "Pan angle"},
    {APLUG_CTL_SELECT, 0, REV_NDISTS, 0, "dist", "Distance"},
    {APLUG_CTL_INT, 0, 128, 82, "decay", "Decay"},
    {APLUG_CTL_INT, 0, 128, 83, "hi_freq", "Brightness"},
    {APLUG_CTL_INT, 0, 128, 0, "lo_cut", "Lo-Bypass"},
};

const char *const rev_model_names[REV_NMODELS] = {"small", "medium", "large"};
const char *const rev_pan_names[REV_NPANS] = {"l200", "l175", "l150", "l125", "l100", "l075",
                                              "l050", "l025", "center", "r025", "r050", "r075",
                                              "r100", "r125", "r150", "r175", "r200"};
const char *const rev_dist_names[REV_NDISTS] = {"d100", "d125", "d150", "d175", "d200"};

void rev_info(aplug_info *info)
{
    std::memset(info, 0, sizeof *info);
    info->nin = 2;
    info->nout = 2;
    info->nctl = REV_NCTLS;
    info->preset = "Default";
    info->unused2 = 8000;
    info->vendor = "Tandrel";
    info->product = "Vaskum";
    info->version[0] = 1;
    info->version[1] = 5;
    info->version[2] = 8;
}

void rev_ctlinfo(int32_t ctl, aplug_ctlinfo *ci)
{
    // Only the label is emptied for an unknown control; the other fields keep what the caller had
    // in them.
    if (ctl < 0 || ctl >= REV_NCTLS) {
        ci->label[0] = 0;
        return;
    }
    *ci = rev_ctls[ctl];
}

void rev_selinfo(int32_t ctl, int32_t val, char *text)
{
    const char *const *names = ctl == REV_MODEL ? rev_model_names
                               : ctl == REV_PAN ? rev_pan_names
                               : ctl == REV_DIST ? rev_dist_names
                                                 : nullptr;
    // For a control without names, or a value out of range, text is left untouched.
    if (names && val >= 0 && val < rev_ctls[ctl].nvals)
        std::strcpy(text, names[val]);
}

// Own functions, so that unloading removes this plug-in's registrations and no other's.
static size_t rev_snfmt_fp(char *out, size_t size, const snfmt_arg *args) { return snfmt_fp(out, size, args); }
static size_t rev_snfmt_su16(char *out, size_t size, const snfmt_arg *args) { return snfmt_su16(out, size, args); }

void rev_load(void)
{
    aplug_loginit("Tandrel", "Vaskum");
    // rev_mix_weights logs its fp27 weights in this {fp:%u,%d} form.
    snfmt_addfunc("fp:%u,%d", rev_snfmt_fp);
    snfmt_addfunc("su16:%p", rev_snfmt_su16);
}

void rev_unload(void)
{
    snfmt_rmfunc(rev_snfmt_su16);
    snfmt_rmfunc(rev_snfmt_fp);
    aplug_logdone();
}

aplug_handle rev_init(const aplug_host_ops *host, void *arg)
{
    rev_state *r = nullptr;
    if (aplug_failed())
        return nullptr;
    aplug_protect([&] {
        // r is assigned only once xmalloc has returned, so until then the handle to be returned is
        // null.
        r = (rev_state *)xmalloc(sizeof *r);
        // Null buffer pointers mean "not started": rev_process and rev_idle return at once while
        // pair[0][0] is null.
        std::memset(r, 0, sizeof *r);
        r->host = host;
        r->arg = arg;
        // The weight and reflection updates read through set without a null check, so it needs a
        // valid set before a control selects one.
        r->set = rev_refpars[0][8][0];
    });
    return r;
}

static void free_buffers(rev_state *r)
{
    for (auto &l : r->line)
        for (rev_buf &b : l) {
            xfree(b.buf);
            // Clearing the pointer lets rev_done follow rev_stop without freeing twice, and stops
            // rev_process from using freed memory.
            b.buf = nullptr;
        }
    for (auto &p : r->pair)
        for (int32_t *&b : p) {
            xfree(b);
            b = nullptr;
        }
}

void rev_done(aplug_handle h)
{
    rev_state *r = (rev_state *)h;
    if (!r)
        return;
    aplug_protect([&] {
        free_buffers(r);
        xfree(r);
    });
}

// The contents are not cleared here; the reset marked by rev_start zeroes them before the first
// frame.
static int32_t *new_buffer(int32_t len)
{
    return (int32_t *)xmalloc((size_t)len * sizeof(int32_t));
}

int rev_start(aplug_handle h, int32_t rate, int32_t blksz)
{
    rev_state *r = (rev_state *)h;
    // rate is an index into the per-rate tables, not a frequency.
    if (!r || aplug_failed() || rate < 0 || rate >= FX_NRATES)
        return 0;
    return aplug_protect([&] {
        free_buffers(r);  // a start without stop must not leak
        r->rate = rate;
        // Sized for the largest model and the farthest reflection, so no control reallocates.
        for (int k = 0; k < REV_NLINES; k++)
            for (int b = 0; b < 2; b++) {
                // At least one slot, since rev_idle takes positions modulo the length. No extra
                // slot is needed for the longest delay: the network reads a line before writing
                // it, so with length 100 and delay 100 the read wraps to pos itself, which still
                // holds the sample from 100 frames ago.
                int32_t len = 1;
                for (int m = 0; m < REV_NMODELS; m++)
                    if (rev_delaypars[m][16 * b + k][1 + rate] > len)
                        len = rev_delaypars[m][16 * b + k][1 + rate];
                r->line[k][b].len = len;
                r->line[k][b].buf = new_buffer(len);
            }
        int32_t longest = 0;
        // The sets lie back to back, so one pointer stepping by REV_SETLEN visits them all. Each
        // tap has six values: the two ear times scanned here, then four gains.
        const int32_t *set = rev_refpars[0][0][0];
        for (int s = 0; s < REV_NMODELS * REV_NPANS * REV_NDISTS; s++, set += REV_SETLEN)
            for (int t = 0; t < REV_NTAPS; t++)
                for (int e = 0; e < 2; e++)
                    if (set[REV_SET_TAPS + 6 * t + e] > longest)
                        longest = set[REV_SET_TAPS + 6 * t + e];
        // Tap times are fp27 seconds: at 48000 frames a second, a longest time of 1 << 26 (0.5 s)
        // gives 24000 samples. Here the frame is written before it is read, so a delay of 24000
        // needs 24001 slots.
        r->pairlen = (int32_t)(((int64_t)rev_rates[rate] * longest) >> 27) + 1;
        for (auto &p : r->pair)
            for (int32_t *&b : p)
                b = new_buffer(r->pairlen);
        r->xfade.target = 0;
        // Marked rather than called, because apply_updates runs the reset last: controls set
        // between the start and the first block have their targets computed first, and the reset
        // then settles on them.
        r->marks |= REV_UPD_RESET;
    });
}

void rev_stop(aplug_handle h)
{
    rev_state *r = (rev_state *)h;
    if (r)
        aplug_protect([&] { free_buffers(r); });
}

static void settle(rev_ramp &v)
{
    // next has to move too: period() loads cur from next, so a stale next would bring the old
    // value back.
    v.cur = v.next = v.target;
    v.step = 0;
}
static void settle(rev_delay &d) { d.use = d.fade = d.target; }

void rev_reset(aplug_handle h)
{
    rev_state *r = (rev_state *)h;
    if (!r)
        return;
    logx(2, "%s", "rev_reset");
    for (auto &l : r->line)
        for (rev_buf &b : l) {
            // A reset may arrive before the start or after the stop, when there are no buffers.
            if (b.buf)
                std::memset(b.buf, 0, (size_t)b.len * sizeof(int32_t));
            b.pos = 0;
            b.lp = 0;
            b.out = 0;
            settle(b.delay);
            settle(b.gain);
        }
    for (auto &p : r->pair)
        for (int32_t *b : p)
            if (b)
                std::memset(b, 0, (size_t)r->pairlen * sizeof(int32_t));
    r->pairpos = 0;
    r->m1 = r->s1 = r->m2 = r->s2 = 0;
    r->xl = r->xr = r->prevl = r->prevr = 0;
    for (rev_tap &t : r->tap) {
        for (rev_ramp &g : t.g)
            settle(g);
        for (rev_delay &d : t.d)
            settle(d);
    }
    for (rev_ramp *v : {&r->wet, &r->dry, &r->netl, &r->netr, &r->direct})
        settle(*v);
    r->xfade.cur = r->xfade.target;
    r->xfade.step = 0;
    // Makes the next frame open a new ramp period; with next equal to target, the gain steps come
    // out as 0.
    r->count = 0;
}

// Sets targets only and needs no mark, since start_period picks them up by itself.
static void set_drywet(rev_state *r)
{
    if (r->ctl[REV_BYPASS]) {
        r->dry.target = 1 << 27;
        r->wet.target = 0;
    } else {
        // Without bypass the dry gain is 0 because the wet signal already contains the direct path
        // and the input's lows.
        r->dry.target = 0;
        r->wet.target = rev_bypasspars[r->ctl[REV_LOCUT]][r->rate][1];
    }
}

void rev_onctl(aplug_handle h, int32_t ctl, int32_t val)
{
    rev_state *r = (rev_state *)h;
    if (!r || aplug_failed())
        return;
    logx(2, "%s: %d -> %d", "rev_onctl", ctl, val);
    // Values outside a control's range would index the tables: they are refused.
    if (ctl < 0 || ctl >= REV_NCTLS || val < 0 || val >= rev_ctls[ctl].nvals)
        return;
    r->ctl[ctl] = val;
    // What depends on the reflection set: its damping, tap times and gains, and its distance
    // correction, which enters all three mix weights.
    const unsigned placed = REV_UPD_REFDAMP | REV_UPD_REFS | REV_UPD_TAPS | REV_UPD_NETOUT | REV_UPD_DIRECT;
    switch (ctl) {
    case REV_BYPASS:
        set_drywet(r);
        break;
    case REV_LOCUT:
        // The crossover coefficient takes effect at the next frame, without a ramp; only the wet
        // gain glides.
        r->xcoef = rev_bypasspars[val][r->rate][0];
        set_drywet(r);
        break;
    case REV_MIX:
    case REV_DEPTH:
        // The squares of the three weights add up to 1, so moving one control shifts the direct,
        // reflected and late levels together.
        r->marks |= REV_UPD_REFS | REV_UPD_NETOUT | REV_UPD_DIRECT;
        break;
    case REV_MODEL:
    case REV_PAN:
    case REV_DIST:
        r->set = rev_refpars[r->ctl[REV_MODEL]][r->ctl[REV_PAN]][r->ctl[REV_DIST]];
        // Line delays and their log levels are stored per model, so pan and distance leave the
        // network's delays and decay alone.
        r->marks |= placed | (ctl == REV_MODEL ? REV_UPD_DELAYS | REV_UPD_DECAY : 0);
        break;
    case REV_DECAY:
        // New line gains change the sums behind norm, and only the NETOUT step carries norm into
        // the output gains.
        r->marks |= REV_UPD_DECAY | REV_UPD_NETOUT;
        break;
    case REV_HIFREQ:
        r->marks |= REV_UPD_DECAY | REV_UPD_REFDAMP | REV_UPD_NETOUT;
        break;
    }
}

// Entries are matched by position to aplug_ops; the null one is midi.
const aplug_ops rev_plugin_ops = {
    rev_info,  rev_ctlinfo, rev_selinfo, rev_load,   rev_unload, rev_init, rev_done,
    rev_start, rev_stop,    rev_reset,   rev_process, rev_onctl, nullptr,  rev_dump,
    rev_restore, rev_printval, rev_scanval,
};
