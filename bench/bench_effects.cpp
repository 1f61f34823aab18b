// Cost per sample of each synthesizer effect at 48 kHz, in blocks of 256 frames.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "synth/aplug.h"

namespace {

const int32_t R48000 = 8, BLOCK = 256;

void run_effect(benchmark::State &state, const aplug_ops &ops)
{
    aplug_info info;
    ops.info(&info);
    aplug_handle h = ops.init(nullptr, nullptr);
    ops.start(h, R48000, BLOCK);
    // Each control gets the default the effect itself reports, so the cost is that of its default
    // settings.
    for (int32_t i = 0; i < info.nctl; i++) {
        aplug_ctlinfo ci;
        ops.ctlinfo(i, &ci);
        ops.onctl(h, i, ci.defval);
    }
    std::vector<std::vector<int32_t>> in(info.nin, std::vector<int32_t>(BLOCK)), out(info.nout, std::vector<int32_t>(BLOCK));
    uint32_t seed = 1;
    for (auto &ch : in)
        for (int32_t &x : ch) {
            seed = seed * 1664525u + 1013904223u;
            // The fixed seed gives the same noise on each run. Casting before the shift keeps the
            // sign, so samples span -2^25 to 2^25 - 1.
            x = (int32_t)seed >> 6;
        }
    int32_t *inp[8], *outp[8];
    for (int i = 0; i < info.nin; i++)
        inp[i] = in[i].data();
    for (int i = 0; i < info.nout; i++)
        outp[i] = out[i].data();
    ops.run(h, inp, outp, BLOCK);  // warm-up: the first block applies the settings
    // Marked after the warm-up, so allocations made by init, start and the first block are not
    // counted.
    ALLOC_MARK();
    for (auto _ : state) {
        ops.run(h, inp, outp, BLOCK);
        benchmark::DoNotOptimize(out[0].data());
    }
    ALLOC_REPORT(state);
    // A frame counts once whatever the number of channels: 48 million items per second means 1000
    // times real time at 48 kHz.
    state.SetItemsProcessed(state.iterations() * BLOCK);  // items = samples
    ops.stop(h);
    ops.done(h);
}

void BM_effect_chorus(benchmark::State &state) { run_effect(state, chorus_plugin_ops); }
void BM_effect_saturation(benchmark::State &state) { run_effect(state, sat_plugin_ops); }
void BM_effect_reverb(benchmark::State &state) { run_effect(state, rev_plugin_ops); }

}  // namespace

BENCHMARK(BM_effect_chorus);
BENCHMARK(BM_effect_saturation);
BENCHMARK(BM_effect_reverb);
