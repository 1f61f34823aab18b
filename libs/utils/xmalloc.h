// The engine's debug allocator: every block records where it was made and is guarded at both ends.
// Allocation failure, a corrupted trailer and freeing a block that is not live are fatal.
#pragma once
#include <cstddef>

void *xmalloc_debug(size_t size, const char *loc);
char *xstrdup_debug(const char *text, const char *loc);
// loc names the caller: a block that is not live has no location of its own to trust.
void xfree_debug(void *p, const char *loc);  // null is ignored

size_t xmalloc_count(void);             // live blocks
// Calls f with each live block's location, newest first (leak listing).
void xmalloc_foreach(void (*f)(const char *loc));

#define XMALLOC_STR2(x) #x
#define XMALLOC_STR(x) XMALLOC_STR2(x)
#define XMALLOC_LOC __FILE__ ":" XMALLOC_STR(__LINE__)
#define xmalloc(size) xmalloc_debug((size), XMALLOC_LOC)
#define xstrdup(text) xstrdup_debug((text), XMALLOC_LOC)
#define xfree(p) xfree_debug((p), XMALLOC_LOC)
