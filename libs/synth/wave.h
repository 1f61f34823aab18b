// Wave maps: named sets of sample zones chosen by key, velocity and a random number.
#pragma once
#include <cstdint>

#include "utils/fixed.h"

#define CONF_NWAVEMAP 128

struct wave {
    int32_t key[2];  // low, high (inclusive)
    int32_t vel[2];
    int32_t rnd[2];
    struct wave *left, *right;  // tree links; while the zones form a list, right is the next zone
    int32_t len;                // samples, set when loaded
    int32_t loop;               // samples at the end that repeat; 0 plays once
    int16_t *samples;
    char *data;                 // path relative to the resource folder
    fp20_t pitch;               // key at which the sample sounds at its recorded rate
    fp20_t vol;                 // recorded level (127.0 changes nothing)
};

struct wavemap {
    struct wavemap *next;
    struct wave *waves;  // sorted list while reading, balanced tree after loading
    char *name;
};

extern struct wavemap *wavemap_list;
extern struct wavemap *conf_wavemaps[CONF_NWAVEMAP];

struct wavemap *wavemap_new(const char *name);
void wavemap_free_all(void);  // every map with its zones; wavemap_list becomes empty

int wave_count(const struct wave *w);
struct wave *wave_balance(struct wave **list, int first, int last);
void wave_load(struct wave *tree);  // fatal when a sample file is refused
void wave_del(struct wave **tree);
// The zone of a balanced tree that answers key, velocity and random number r, or null.
const struct wave *wave_lookup(const struct wave *tree, int key, int vel, int r);

// Inserts zone z into map m's sorted zone list; 0 when its ranges fit nowhere in the order.
int wave_insert(struct wavemap *m, struct wave *z);
