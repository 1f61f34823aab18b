#include "utils/xmalloc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "utils/fatal.h"
#include "utils/rnd.h"

#define GUARD_LEN 8
#define FILL_NEW 0xD0
#define FILL_FREED 0xDF

struct xblock {
    xblock *next;
    const char *loc;
    uint64_t size;
    unsigned char guard[GUARD_LEN];
    // user bytes, then the same guard bytes again
};

static_assert(sizeof(xblock) % 16 == 0, "user bytes keep the system allocator's alignment");

// Instances are prepared and released on whatever threads the host uses: the list is locked
// (never on the audio path, which allocates nothing).
static xblock *xmalloc_list = nullptr;
static size_t xmalloc_live = 0;
static std::mutex xmalloc_mutex;

static unsigned char *user_bytes(xblock *b) { return (unsigned char *)(b + 1); }

void *xmalloc_debug(size_t size, const char *loc)
{
    xblock *b = size <= SIZE_MAX - sizeof(xblock) - GUARD_LEN
                    ? (xblock *)malloc(sizeof(xblock) + size + GUARD_LEN)
                    : nullptr;
    if (!b)
        xfatal("xmalloc: failed to allocate %zu bytes", size);
    b->loc = loc;
    b->size = size;
    for (int i = 0; i < GUARD_LEN; i++)
        b->guard[i] = (unsigned char)(rnd_next() >> 24);
    memset(user_bytes(b), FILL_NEW, size);
    memcpy(user_bytes(b) + size, b->guard, GUARD_LEN);
    std::lock_guard<std::mutex> lock(xmalloc_mutex);
    b->next = xmalloc_list;
    xmalloc_list = b;
    xmalloc_live++;
    return user_bytes(b);
}

char *xstrdup_debug(const char *text, const char *loc)
{
    size_t n = strlen(text) + 1;
    char *p = (char *)xmalloc_debug(n, loc);
    memcpy(p, text, n);
    return p;
}

void xfree_debug(void *p, const char *loc)
{
    if (!p)
        return;
    xblock *b = (xblock *)p - 1;
    {
        // A block must be ours before anything of it is read: a double or foreign free is reported
        // from the address alone.
        std::lock_guard<std::mutex> lock(xmalloc_mutex);
        xblock **pb = &xmalloc_list;
        while (*pb && *pb != b)
            pb = &(*pb)->next;
        if (!*pb)
            xfatal("xfree: %s: %p: not allocated (double free?)", loc, p);
        if (memcmp(b->guard, user_bytes(b) + b->size, GUARD_LEN) != 0)
            xfatal("xfree: %s: block trailer corrupted", b->loc);
        *pb = b->next;
        xmalloc_live--;
    }
    memset(p, FILL_FREED, b->size);
    free(b);
}

size_t xmalloc_count(void)
{
    std::lock_guard<std::mutex> lock(xmalloc_mutex);
    return xmalloc_live;
}

void xmalloc_foreach(void (*f)(const char *loc))
{
    std::lock_guard<std::mutex> lock(xmalloc_mutex);
    for (xblock *b = xmalloc_list; b; b = b->next)
        f(b->loc);
}
