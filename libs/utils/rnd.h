// The engine's random generator, shared by every instance and every thread that renders.
#pragma once
#include <cstdint>

#define RND_SEED_INIT 0x2545F491u

// Advances the seed (seed * 1664525 + 1013904223, mod 2^32) atomically and returns the new seed.
uint32_t rnd_next(void);
uint32_t rnd_getseed(void);
void rnd_setseed(uint32_t seed);
