// Fixed-size object pools: the audio path takes and gives back items without allocating.
#pragma once
#include <cstddef>
#include <cstdint>

struct pool {
    char *items;      // one allocation of count items
    void *free;       // free list, linked through each item's first word
    int32_t maxused;  // highest number of items ever in use
    int32_t used;
    int32_t itemsize; // requested size rounded up to a multiple of 8, at least 8
    const char *name;
};

void pool_init(struct pool *p, const char *name, size_t itemsize, unsigned count);
void pool_done(struct pool *p);
void *pool_new(struct pool *p);              // fatal "%s: pool empty" when none is left
void pool_del(struct pool *p, void *item);   // fatal "%s: pool is full" when none is in use
