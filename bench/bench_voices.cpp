// The synthesizer's voices at 48 kHz: cost per voice-sample for 1 to 128 voices, at unity pitch and
// three octaves up, filter off and resonant, and the load against the block period; then the worst
// block that also takes 64 note-ons, each stealing a note. Rendering must not allocate. The
// 128-voice cases also run with the portable resampling kernel, as on processors without gathers,
// and with two layers of one wave at one pitch, which share their resampling.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "synth/synth_state.h"
#include "synth/tone_kernel.h"
#include "utils/appdata.h"

namespace {

constexpr int32_t kBlock = 256;
constexpr double kRate = 48000;

// A temporary bank: a looped sine at key 69; programs 0 and 1 (one layer, and two a cent apart, so
// that each voice resamples on its own; filter off), 2 and 3 (the same through a resonant
// low-pass), 4 and 5 (two layers at one pitch, filter off and resonant).
struct Bank {
    std::filesystem::path dir;
    Bank()
    {
        char tmpl[] = "/tmp/lirvane_bench_XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::path data = dir / "Tandrel/Synth/data";
        std::filesystem::create_directories(data);
        std::ofstream raw(data / "sine.raw", std::ios::binary);
        for (int i = 0; i < 1200; i++) {
            int16_t v = (int16_t)std::lround(20000 * std::sin(2 * M_PI * 11 * i / 1200.0));
            raw.write((const char *)&v, 2);
        }
        raw.close();
        std::string lay = "wav sine\n", res = "wav sine\nfilt lowpass\ncut.base 90\nres.base 100\n";
        std::string cent = "pitch.base 64.01\n";  // a cent above the default
        std::ofstream(data / "midisyn.conf")
            << "wav sine {\nmap key = 0:127 {\ndata \"sine.raw\"\nloop 1200\npitch 69\n}\n}\n"
            << "patch 0 {\nlayer a {\n" << lay << "}\n}\n"
            << "patch 1 {\nlayer a {\n" << lay << "}\nlayer b {\n" << lay << cent << "}\n}\n"
            << "patch 2 {\nlayer a {\n" << res << "}\n}\n"
            << "patch 3 {\nlayer a {\n" << res << "}\nlayer b {\n" << res << cent << "}\n}\n"
            << "patch 4 {\nlayer a {\n" << lay << "}\nlayer b {\n" << lay << "}\n}\n"
            << "patch 5 {\nlayer a {\n" << res << "}\nlayer b {\n" << res << "}\n}\n";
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
    int32_t *out[2];
    Instance() : l(kBlock), r(kBlock)
    {
        static const aplug_host_ops host = {[](void *, int32_t, int32_t) {}, [](void *, const char *) {}, nullptr};
        h = synth_plugin_ops.init(&host, nullptr);
        synth_plugin_ops.start(h, 8, kBlock);
        aplug_info info;
        synth_plugin_ops.info(&info);
        for (int i = 0; i < info.nctl; i++) {
            aplug_ctlinfo ci;
            synth_plugin_ops.ctlinfo(i, &ci);
            synth_plugin_ops.onctl(h, i, ci.defval);
        }
        out[0] = l.data();
        out[1] = r.data();
    }
    ~Instance()
    {
        synth_plugin_ops.stop(h);
        synth_plugin_ops.done(h);
    }
    void send(std::initializer_list<uint8_t> m) { synth_plugin_ops.midi(h, m.begin(), m.size()); }
    void run()
    {
        std::fill(l.begin(), l.end(), 0);
        std::fill(r.begin(), r.end(), 0);
        synth_plugin_ops.run(h, nullptr, out, kBlock);
    }
};

// Args: voices, octaves up, resonant filter, portable kernel, layers at one pitch.
void BM_Voices(benchmark::State &state)
{
    const int voices = (int)state.range(0), up = (int)state.range(1), res = (int)state.range(2);
    const tone_kernel_fn chosen = tone_kernel;
    if (state.range(3))
        tone_kernel = tone_kernel_plain;
    Bank bank;
    Instance in;
    const int layers = voices > 64 ? 2 : 1, notes = voices / layers;
    const uint8_t program = (uint8_t)(state.range(4) ? 4 + res : (layers - 1) + 2 * res);
    for (int c = 0; c < 16; c++)
        in.send({(uint8_t)(0xC0 | c), program});
    for (int n = 0; n < notes; n++)  // keys within a few semitones, spread over the channels
        in.send({(uint8_t)(0x90 | (n % 16)), (uint8_t)(69 + 12 * up + n / 16), 100});
    in.run();
    ALLOC_MARK();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        in.run();
        benchmark::DoNotOptimize(in.l.data());
    }
    double block = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / (double)state.iterations();
    ALLOC_REPORT(state);
    state.counters["ns/voice-sample"] = block * 1e9 / (voices * kBlock);
    state.counters["load%"] = 100 * block / (kBlock / kRate);  // of one core, against the block period
    tone_kernel = chosen;
}
BENCHMARK(BM_Voices)
    ->ArgNames({"voices", "oct_up", "res", "portable", "same_pitch"})
    ->ArgsProduct({{1, 16, 64, 128}, {0, 3}, {0, 1}, {0}, {0}})
    ->ArgsProduct({{128}, {0, 3}, {0, 1}, {1}, {0}})
    ->ArgsProduct({{128}, {0, 3}, {0, 1}, {0}, {1}});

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
