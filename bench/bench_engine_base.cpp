// The engine base on the audio path: pool take and give back, zone lookup at note-on, a disabled
// log line. None of them may allocate.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "synth/wave.h"
#include "utils/log.h"
#include "utils/pool.h"

static void BM_PoolTakeGiveBack(benchmark::State &state)
{
    pool p;
    pool_init(&p, "tone", 200, 256);
    std::vector<void *> items(64);
    ALLOC_MARK();
    for (auto _ : state) {
        for (void *&it : items)
            it = pool_new(&p);
        for (void *it : items)
            pool_del(&p, it);
    }
    ALLOC_REPORT(state);
    pool_done(&p);
}
BENCHMARK(BM_PoolTakeGiveBack);

// 128 zones, one per key, balanced; each iteration looks up every key.
static void BM_ZoneLookup(benchmark::State &state)
{
    std::vector<wave> z(128);
    for (int i = 0; i < 128; i++) {
        z[i] = wave{};
        z[i].key[0] = z[i].key[1] = i;
        z[i].vel[1] = z[i].rnd[1] = 127;
        z[i].right = i < 127 ? &z[i + 1] : nullptr;
    }
    wave *list = &z[0];
    wave *root = wave_balance(&list, 0, 127);
    ALLOC_MARK();
    for (auto _ : state)
        for (int k = 0; k < 128; k++)
            benchmark::DoNotOptimize(wave_lookup(root, k, 100, 5));
    ALLOC_REPORT(state);
}
BENCHMARK(BM_ZoneLookup);

static void BM_LogLineDisabled(benchmark::State &state)
{
    int saved = log_level;
    log_level = 0;
    int n = 0;
    for (auto _ : state) {
        logx(3, "voice %d: {fp:%u,%d}", n, 20u, n);
        n++;
        benchmark::ClobberMemory();
    }
    log_level = saved;
}
BENCHMARK(BM_LogLineDisabled);
