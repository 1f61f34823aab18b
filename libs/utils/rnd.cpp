/*
 * Keeps one lock-free generator state for the whole process; threads drawing at once each take
 * their own step, because a failed exchange reloads old and next is computed again.
 */
#include "utils/rnd.h"

#include <atomic>

// Every instance's audio thread draws from this one generator.
static std::atomic<uint32_t> rnd_seed{RND_SEED_INIT};

uint32_t rnd_next(void)
{
    uint32_t old = rnd_seed.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        next = old * 1664525u + 1013904223u;
    } while (!rnd_seed.compare_exchange_weak(old, next, std::memory_order_relaxed));
    return next;
}

uint32_t rnd_getseed(void) { return rnd_seed.load(std::memory_order_relaxed); }

void rnd_setseed(uint32_t seed) { rnd_seed.store(seed, std::memory_order_relaxed); }
