// The synthesizer's voices at 48 kHz: cost per voice-sample for 1 to 128 voices, at unity pitch and
// three octaves up, filter off and resonant, and the load against the block period, side by side
// with FluidSynth's; the cost of a block in which nothing sounds; then the worst block that also
// takes 64 note-ons, each stealing a note. Rendering must not allocate. The 128-voice cases also
// run with each instruction set's loop (the portable one as on processors without gathers), and
// with two layers of one wave at one pitch, which share their resampling.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "fluid_ref.h"
#include "synth/synth_state.h"
#include "synth/tone_kernel.h"
#include "utils/appdata.h"
#include "voices_bank.h"

namespace {

constexpr int32_t kBlock = 256;
constexpr double kRate = 48000;

// The benchmark's bank in a temporary folder.
struct Bank {
    std::filesystem::path dir;
    Bank()
    {
        char tmpl[] = "/tmp/lirvane_bench_XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::path data = dir / "Tandrel/Synth/data";
        std::filesystem::create_directories(data);
        std::ofstream(data / "sine.raw", std::ios::binary) << voices_raw();
        std::ofstream(data / "midisyn.conf") << voices_conf();
        appdata_setdirs(dir.c_str(), nullptr);
        synth_plugin_ops.load();
    }
    ~Bank()
    {
        synth_plugin_ops.unload();
        appdata_setdirs(nullptr, nullptr);
        std::filesystem::remove_all(dir);
    }
};

struct Instance {
    aplug_handle h;
    std::vector<int32_t> l, r;
    std::vector<std::vector<int32_t>> bus;
    int32_t *out[2];
    Instance() : l(kBlock), r(kBlock), bus(5, std::vector<int32_t>(kBlock))
    {
        static const aplug_host_ops host = {[](void *, int32_t, int32_t) {}, [](void *, const char *) {}, nullptr};
        h = synth_plugin_ops.init(&host, nullptr);
        synth_plugin_ops.start(h, 8, kBlock);
        aplug_set_default_controls(&synth_plugin_ops, h);
        out[0] = l.data();
        out[1] = r.data();
    }
    ~Instance()
    {
        synth_plugin_ops.stop(h);
        synth_plugin_ops.done(h);
    }
    void send(std::initializer_list<uint8_t> m) { synth_plugin_ops.midi(h, m.begin(), m.size()); }
    void send(const std::vector<uint8_t> &m) { synth_plugin_ops.midi(h, m.data(), m.size()); }
    void run()
    {
        std::fill(l.begin(), l.end(), 0);
        std::fill(r.begin(), r.end(), 0);
        synth_plugin_ops.run(h, nullptr, out, kBlock);
    }
    // The voices alone, into the buses of the main output (left, right, sends) and the effect's.
    void voices()
    {
        for (std::vector<int32_t> &b : bus)
            std::fill(b.begin(), b.end(), 0);
        const tone_bus main_bus = {{bus[0].data(), bus[1].data(), bus[2].data(), bus[3].data()}};
        const tone_bus fx_bus = {{bus[4].data(), bus[4].data(), bus[2].data(), bus[3].data()}};
        synth_voices_render((synth_state *)h, &main_bus, &fx_bus, kBlock);
    }
};

// Time and heap allocations of one renderer, summed over the iterations.
struct Tally {
    double seconds = 0;
    std::uint64_t allocs = 0;
    template <class F> void add(F f)
    {
        const std::uint64_t a0 = alloc_counter::count();
        const auto t0 = std::chrono::steady_clock::now();
        f();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocs += alloc_counter::count() - a0;
    }
    benchmark::Counter allocs_per_iter() const { return {(double)allocs, benchmark::Counter::kAvgIterations}; }
};

// Args: voices, octaves up, resonant filter, instruction set of the voices' loop (-1 the widest
// there is, else TONE_PORTABLE, TONE_AVX2, TONE_AVX512), layers at one pitch, effects (1: the
// whole instance, its voices sending to the reverb and chorus at the channels' defaults; 0: the
// voices alone into their buses, as FluidSynth's effects are off). Each iteration renders a block
// here and one of FluidSynth at its 4-point and 7-point interpolation, playing the same notes of
// the same wave.
void BM_Voices(benchmark::State &state)
{
    const int voices = (int)state.range(0), up = (int)state.range(1), res = (int)state.range(2);
    const int chosen = tone_isa;
    if (state.range(3) >= 0) {
        if (!tone_kernels[state.range(3)]) {
            state.SkipWithError("the processor lacks this instruction set");
            return;
        }
        tone_isa = (int)state.range(3);
    }
    Bank bank;
    Instance in;
    auto render = state.range(5) ? &Instance::run : &Instance::voices;
    FluidRef f4(4, kBlock), f7(7, kBlock);
    std::vector<uint8_t> setup;
    for (int c = 0; c < 16; c++)
        setup.insert(setup.end(), {(uint8_t)(0xC0 | c), voices_program(voices, res, state.range(4))});
    for (const std::vector<uint8_t> &m : {setup, voices_chord(voices, up)}) {
        in.send(m);
        f4.send(m);
        f7.send(m);
    }
    in.run();
    f4.run();
    f7.run();
    Tally ours, fluid4, fluid7;
    for (auto _ : state) {
        ours.add([&] { (in.*render)(); });
        benchmark::DoNotOptimize(in.l.data());
        fluid4.add([&] { f4.run(); });
        fluid7.add([&] { f7.run(); });
    }
    const double per = 1e9 / ((double)state.iterations() * voices * kBlock);
    state.counters["allocs/iter"] = ours.allocs_per_iter();
    state.counters["ns/voice-sample"] = ours.seconds * per;
    state.counters["fluid4_ns"] = fluid4.seconds * per;
    state.counters["fluid7_ns"] = fluid7.seconds * per;
    state.counters["x_fluid4"] = ours.seconds / fluid4.seconds;
    state.counters["x_fluid7"] = ours.seconds / fluid7.seconds;
    state.counters["fluid_voices"] = f4.voices();
    state.counters["load%"] = 100 * ours.seconds / (double)state.iterations() / (kBlock / kRate);
    tone_isa = chosen;
}
BENCHMARK(BM_Voices)
    ->ArgNames({"voices", "oct_up", "res", "isa", "same_pitch", "effects"})
    ->ArgsProduct({{1, 16, 64, 128}, {0, 3}, {0, 1}, {-1}, {0}, {0}})
    ->ArgsProduct({{128}, {0, 3}, {0, 1}, {TONE_PORTABLE, TONE_AVX2, TONE_AVX512}, {0}, {0}})
    ->ArgsProduct({{128}, {0, 3}, {0, 1}, {-1}, {1}, {0}})
    ->ArgsProduct({{128}, {0, 3}, {0, 1}, {-1}, {0}, {1}});

// A block in which no voice sounds, from a fresh instance, here and in FluidSynth.
void BM_EmptyBlock(benchmark::State &state)
{
    Bank bank;
    Instance in;
    FluidRef f4(4, kBlock);
    in.run();
    f4.run();
    Tally ours, fluid;
    for (auto _ : state) {
        ours.add([&] { in.run(); });
        benchmark::DoNotOptimize(in.l.data());
        fluid.add([&] { f4.run(); });
    }
    state.counters["allocs/iter"] = ours.allocs_per_iter();
    state.counters["us"] = 1e6 * ours.seconds / (double)state.iterations();
    state.counters["fluid_us"] = 1e6 * fluid.seconds / (double)state.iterations();
}
BENCHMARK(BM_EmptyBlock);

// A block of an instance that played one note (half a second, then its release) followed by 10 s
// of silence, side by side with a fresh instance's block in the same loop: silence must cost what
// it costs before any note. Also whether the blocks are exact zero.
void BM_SilenceAfterANote(benchmark::State &state)
{
    Bank bank;
    Instance fresh, played;
    auto seconds = [&](double s) {
        for (int b = 0; b < (int)(s * kRate / kBlock); b++)
            played.run();
    };
    played.send({0x90, 60, 100});
    seconds(0.5);
    played.send({0x80, 60, 0});
    seconds(10.0);
    fresh.run();
    Tally ours, base;
    double worst = 0;
    int32_t peak = 0;
    for (auto _ : state) {
        const double before = ours.seconds;
        ours.add([&] { played.run(); });
        worst = std::max(worst, ours.seconds - before);
        for (int i = 0; i < kBlock; i++)
            peak = std::max({peak, std::abs(played.l[(size_t)i]), std::abs(played.r[(size_t)i])});
        base.add([&] { fresh.run(); });
    }
    state.counters["allocs/iter"] = ours.allocs_per_iter();
    state.counters["us"] = 1e6 * ours.seconds / (double)state.iterations();
    state.counters["worst_us"] = 1e6 * worst;
    state.counters["fresh_us"] = 1e6 * base.seconds / (double)state.iterations();
    state.counters["peak_lsb"] = peak;
}
BENCHMARK(BM_SilenceAfterANote);

// 64 notes of two layers sound; every block 64 more arrive, each stealing the oldest note.
void BM_NoteOnsWithStealing(benchmark::State &state)
{
    Bank bank;
    Instance in;
    for (int c = 0; c < 16; c++)
        in.send({(uint8_t)(0xC0 | c), 1});
    int key = 0;
    auto chord = [&] {
        for (int n = 0; n < 64; n++, key = (key + 1) % 48)
            in.send({(uint8_t)(0x90 | (n % 16)), (uint8_t)(48 + key), 100});
    };
    chord();
    in.run();
    double worst = 0;
    ALLOC_MARK();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        chord();
        in.run();
        double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, dt);
        state.SetIterationTime(dt);
    }
    ALLOC_REPORT(state);
    state.counters["worst_load%"] = 100 * worst / (kBlock / kRate);
    state.counters["worst_us"] = worst * 1e6;
}
BENCHMARK(BM_NoteOnsWithStealing)->UseManualTime();

}  // namespace
