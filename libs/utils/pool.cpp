/*
 * Hands out equal-sized items from one block through a last-in, first-out free list whose links
 * live inside the unused items. pool_init threads the list, pool_new pops its head, pool_del
 * pushes an item back, and pool_done releases the block, after which no item may be used.
 */
#include "utils/pool.h"

#include <cstring>

#include "utils/fatal.h"
#include "utils/xmalloc.h"

#define FILL_NEW 0xD0
#define FILL_FREED 0xDF

void pool_init(struct pool *p, const char *name, size_t itemsize, unsigned count)
{
    size_t size = itemsize < 8 ? 8 : (itemsize + 7) & ~(size_t)7;
    p->name = name;
    p->itemsize = (int32_t)size;
    p->used = 0;
    p->maxused = 0;
    p->free = nullptr;
    p->items = (char *)xmalloc(size * count);
    for (unsigned i = count; i-- > 0;) {
        void *item = p->items + i * size;
        *(void **)item = p->free;
        p->free = item;
    }
}

void pool_done(struct pool *p)
{
    xfree(p->items);
    p->items = nullptr;
    p->free = nullptr;
}

void *pool_new(struct pool *p)
{
    void *item = p->free;
    if (!item)
        xfatal("%s: pool empty", p->name);
    // The link must be read before the fill below overwrites it.
    p->free = *(void **)item;
    if (++p->used > p->maxused)
        p->maxused = p->used;
    memset(item, FILL_NEW, (size_t)p->itemsize);
    return item;
}

void pool_del(struct pool *p, void *item)
{
    if (p->used == 0)
        xfatal("%s: pool is full", p->name);
    p->used--;
    memset(item, FILL_FREED, (size_t)p->itemsize);
    *(void **)item = p->free;
    p->free = item;
}
