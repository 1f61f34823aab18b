/*
 * Creates, fills and frees the instrument records. patch_set and drumkey_set both go through
 * patch_make, which drops the slot's old record, allocates a new one and lets patch_init give its
 * layers the default matrix and controller links. conf_plugin_nctl fixes the room for effect
 * values in a record, so it must be set before the first patch is made and must not grow while
 * records exist.
 */
#include "synth/patch.h"

#include <cstdio>

#include "utils/xmalloc.h"

struct patch *conf_patches[CONF_NPATCH];
struct patch *conf_drumkeys[CONF_NPATCH];
int32_t conf_plugin_nctl;

// Default parameter matrix of a layer: base, then the envelope (levels and times), then the LFO.
static const int32_t default_pars[PAR_NROW][14] = {
    {64 << 20, 0, TIME_SKIP, 0, TIME_SKIP, 0, TIME_SKIP, 0, TIME_SKIP, 0, 0, 67 << 20, 0, 0},
    {127 << 20, VOL_FLOOR, TIME_SKIP, 0, TIME_SKIP, 0, TIME_SKIP, 0, TIME_SKIP, VOL_FLOOR, 0, 67 << 20, 0, 0},
    {64 << 20, 0, TIME_SKIP, 0, TIME_SKIP, 0, TIME_SKIP, 0, TIME_SKIP, 0, 0, 67 << 20, 0, 0},
    {0, VOL_FLOOR, TIME_SKIP, 0, TIME_SKIP, 0, TIME_SKIP, 0, TIME_SKIP, VOL_FLOOR, 0, 67 << 20, 0, 0},
    {64 << 20, 64 << 20, TIME_SKIP, 0, TIME_SKIP, 0, TIME_SKIP, 0, TIME_SKIP, 64 << 20, 0, 67 << 20, 0, 0},
};

// Rewrites the slot that already links src to dst, else takes a free one, so a pair never holds
// two live slots. Returns 0, with nothing stored, when no slot is free.
int layer_dep(struct layer *l, int32_t src, int32_t dst, int32_t amount)
{
    for (int i = 0; i < LAYER_NDEP; i++) {
        if (l->dep[i].src == src && l->dep[i].dst == dst) {
            l->dep[i].amount = amount;
            return 1;
        }
    }
    // Removing a link that is not there succeeds, even with a full table.
    if (amount == 0)
        return 1;
    for (int i = 0; i < LAYER_NDEP; i++) {
        if (l->dep[i].amount == 0) {
            l->dep[i] = dep_slot{src, amount, dst};
            return 1;
        }
    }
    return 0;
}

void patch_init(struct patch *p, int drum)
{
    p->name[0] = 0;
    for (int i = 0; i < conf_plugin_nctl; i++)
        p->fxval[i] = FXVAL_UNSET;
    p->tempo = 500000;
    p->ckey = -1;
    p->fx = PATCH_FX_NONE;
    for (struct layer &l : p->layer) {
        l.wav = LAYER_WAV_NONE;
        l.output = LAYER_OUT_MAIN;
        l.filt = 0;
        l.release = 0;
        l.shape[0] = 0;
        l.shape[1] = 0;
        l.shape[2] = 127;
        l.shape[3] = 127;
        l.delay = 0;
        for (dep_slot &d : l.dep)
            d = dep_slot{DEP_NONE, 0, 0};
        for (int r = 0; r < PAR_NROW; r++) {
            // The default rows have 14 entries, so the spare columns must not be read from them
            // and become 0.
            for (int c = 0; c < PAR_NCOL; c++)
                l.pars[PARS_IDX(r, c)] = c < 14 ? default_pars[r][c] : 0;
        }
        if (drum) {
            l.release = 1;
            layer_dep(&l, DEP_VEL, PARS_IDX(PAR_VOL, COL_BASE), 1 << 20);
        } else {
            layer_dep(&l, DEP_KEY, PARS_IDX(PAR_PITCH, COL_BASE), 128 << 20);
            layer_dep(&l, DEP_VEL, PARS_IDX(PAR_VOL, COL_BASE), 128 << 20);
            layer_dep(&l, DEP_EXPR, PARS_IDX(PAR_VOL, COL_BASE), 128 << 20);
            layer_dep(&l, DEP_BEND, PARS_IDX(PAR_PITCH, COL_BASE), 2 << 20);
            layer_dep(&l, DEP_MOD, PARS_IDX(PAR_PITCH, COL_LFO), 1 << 20);
        }
    }
}

static struct patch *patch_make(struct patch **slot, int number, int drum, const char *namefmt)
{
    // Pointers into the old record die here. The slot is emptied before the allocation, so a
    // failure there cannot leave it pointing at freed memory.
    xfree(*slot);
    *slot = nullptr;
    // One block holds the record and its values, so one xfree releases both; 5 controls add 20
    // bytes.
    struct patch *p = (struct patch *)xmalloc(sizeof(struct patch) + sizeof(int32_t) * conf_plugin_nctl);
    p->fxval = (int32_t *)(p + 1);
    patch_init(p, drum);
    // Must follow patch_init, which empties the name. Program 7 becomes p007.
    snprintf(p->name, sizeof p->name, namefmt, (unsigned)number);
    *slot = p;
    return p;
}

struct patch *patch_set(int program) { return patch_make(&conf_patches[program], program, 0, "p%03u"); }

struct patch *drumkey_set(int key) { return patch_make(&conf_drumkeys[key], key, 1, "k%03u"); }

void patch_free_all(void)
{
    for (int i = 0; i < CONF_NPATCH; i++) {
        xfree(conf_patches[i]);
        xfree(conf_drumkeys[i]);
        conf_patches[i] = nullptr;
        conf_drumkeys[i] = nullptr;
    }
}
