/*
 * Keeps a global list of named maps, each owning its sample zones, and finds the zone that answers
 * a note. wave_insert builds a list sorted by key, velocity and random range through the right
 * links; wave_balance then relinks the same nodes into a search tree for wave_lookup. All
 * insertions must come before balancing, since wave_insert follows right links only. wave_load
 * fills in the samples, and wave_del frees either shape.
 */
#include "synth/wave.h"

#include <cstring>

#include "utils/appdata.h"
#include "utils/fatal.h"
#include "utils/log.h"
#include "utils/xmalloc.h"

struct wavemap *wavemap_list;
struct wavemap *conf_wavemaps[CONF_NWAVEMAP];

// Appends at the end, so maps stay in creation order. The global list owns the result until
// wavemap_free_all.
struct wavemap *wavemap_new(const char *name)
{
    struct wavemap *m = (struct wavemap *)xmalloc(sizeof *m);
    m->next = nullptr;
    m->waves = nullptr;
    m->name = xstrdup(name);
    struct wavemap **end = &wavemap_list;
    while (*end)
        end = &(*end)->next;
    *end = m;
    return m;
}

void wavemap_free_all(void)
{
    while (wavemap_list) {
        struct wavemap *m = wavemap_list;
        wavemap_list = m->next;
        wave_del(&m->waves);
        xfree(m->name);
        xfree(m);
    }
}

int wave_count(const struct wave *w)
{
    return w ? 1 + wave_count(w->left) + wave_count(w->right) : 0;
}

// Uses up the sorted list from its head while building in order: the left half first, then the
// root, then the right half. first and last are positions that only set the shape, so a whole list
// takes 0 and wave_count - 1. Three zones give mid = 1: the second becomes the root, with the
// first and third as its children.
struct wave *wave_balance(struct wave **list, int first, int last)
{
    if (last < first)
        return nullptr;
    int mid = (first + last) / 2;
    struct wave *left = wave_balance(list, first, mid - 1);
    struct wave *root = *list;
    if (!root)
        return left;
    *list = root->right;
    root->left = left;
    root->right = wave_balance(list, mid + 1, last);
    return root;
}

static int is_wav_name(const char *path)
{
    const char *dot = strrchr(path, '.');
    return dot && strcmp(dot + 1, "wav") == 0;
}

// Reports why a zone's samples are refused, then ends the load.
[[noreturn]] static void wave_refuse(const struct wave *w, const char *why)
{
    log_report("%s: %s", w->data, why);
    logx(1, "%s: couldn't load wave", w->data);
    xabort();
}

static void wave_load_one(struct wave *w)
{
    // Zones already loaded are skipped, so wave_load can run again on the same tree.
    if (!w->data || w->samples)
        return;
    logx(2, "loading %s", w->data);
    if (is_wav_name(w->data))
        wave_refuse(w, ".wav files not supported");
    size_t size = 0;
    unsigned char *bytes = (unsigned char *)appdata_loadres("Tandrel", "Synth", w->data, &size);
    if (!bytes)
        wave_refuse(w, "failed to open for reading");
    if (size / 2 > INT32_MAX) {
        // wave_refuse throws and w does not own the block yet, so it must be freed first.
        xfree(bytes);
        wave_refuse(w, "wave too long");
    }
    int32_t len = (int32_t)(size / 2);
    if (w->loop > len) {
        xfree(bytes);
        wave_refuse(w, "loop longer than the wave");
    }
    // Raw signed 16-bit little-endian mono samples; a final odd byte is ignored.
    int16_t *samples = (int16_t *)bytes;
    // Converts in place: sample i overwrites bytes 2i and 2i + 1 just after they are read. Bytes
    // 0x34 0x12 become 0x1234.
    for (int32_t i = 0; i < len; i++)
        samples[i] = (int16_t)(uint16_t)(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    w->samples = samples;
    w->len = len;
}

void wave_load(struct wave *tree)
{
    if (!tree)
        return;
    wave_load(tree->left);
    wave_load(tree->right);
    wave_load_one(tree);
}

void wave_del(struct wave **tree)
{
    struct wave *w = *tree;
    if (!w)
        return;
    wave_del(&w->left);
    wave_del(&w->right);
    xfree(w->data);
    xfree(w->samples);
    xfree(w);
    *tree = nullptr;
}

// Compares fields in the order wave_insert sorts by. A value in a gap between zones runs off the
// tree and gives null.
const struct wave *wave_lookup(const struct wave *w, int key, int vel, int r)
{
    while (w) {
        if (key > w->key[1])
            w = w->right;
        else if (key < w->key[0])
            w = w->left;
        else if (vel > w->vel[1])
            w = w->right;
        else if (vel < w->vel[0])
            w = w->left;
        else if (r > w->rnd[1])
            w = w->right;
        else if (r < w->rnd[0])
            w = w->left;
        else
            return w;
    }
    return nullptr;
}

// Orders two ranges: -1 when l lies wholly below z, 1 when wholly above, 0 when they overlap but
// share a bound (compare the next field), 2 when they overlap otherwise.
static int range_order(const int32_t l[2], const int32_t z[2])
{
    if (l[1] < z[0])
        return -1;
    if (l[0] > z[1])
        return 1;
    // Bounds are inclusive: 0..60 against 60..70 gives 2, while 0..60 against 0..70 gives 0 and
    // leaves the choice to the next field.
    return l[0] == z[0] || l[1] == z[1] ? 0 : 2;
}

int wave_insert(struct wavemap *m, struct wave *z)
{
    struct wave **at = &m->waves;
    while (*at) {
        const struct wave *l = *at;
        int o = range_order(l->key, z->key);
        if (o == 0)
            o = range_order(l->vel, z->vel);
        if (o == 0) {
            o = range_order(l->rnd, z->rnd);
            if (o == 0)
                o = 2;  // overlapping random ranges never fit, even with a shared bound
        }
        if (o == -1) {
            at = &(*at)->right;
            continue;
        }
        if (o == 1)
            break;
        // z is not linked or changed here, so it still belongs to the caller.
        return 0;
    }
    z->left = nullptr;
    z->right = *at;
    *at = z;
    return 1;
}
