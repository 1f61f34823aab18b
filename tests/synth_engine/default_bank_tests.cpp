/*
 * Loads the default sound bank through the plug-in's own entry points and checks it against the
 * list of instruments. One test inspects the loaded patches and zones, one plays notes and
 * measures their levels, and one adds up the file sizes. The first two set the bank's folder
 * before loading, then unload and reset the folder at the end, because both the folder and the
 * tables are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "levels.h"
#include "synth_fixture.h"
#include "synth/patch.h"
#include "synth/sound_list_synthe_brenk.h"
#include "synth/synth.h"
#include "synth/wave.h"
#include "utils/appdata.h"
#include "utils/fatal.h"

namespace {

// Returns the number of zones in the tree and adds to *loaded those that have samples and a loop
// no longer than the wave. The caller must set *loaded to 0 first; the two numbers are equal when
// no zone failed to load.
int count_zones(const wave *w, int *loaded)
{
    if (!w)
        return 0;
    *loaded += w->samples != nullptr && w->len > 0 && w->loop <= w->len;
    return 1 + count_zones(w->left, loaded) + count_zones(w->right, loaded);
}

TEST(DefaultBank, LoadsCleanlyWithAPatchForEveryListedInstrument)
{
    appdata_setdirs(LIRVANE_DEFAULT_BANK_DIR, nullptr);
    testing::internal::CaptureStderr();
    synth_plugin_ops.load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(aplug_failed());

    for (const Instrument_row_c &row : L_instruments_synthe_brenk_) {
        // The list counts programs from 1 and the table from 0.
        const patch *p = conf_patches[row.PC - 1];
        ASSERT_NE(p, nullptr) << row.name;
        EXPECT_STREQ(p->name, row.name);
        ASSERT_NE(p->layer[0].wav, LAYER_WAV_NONE) << row.name;
        // Every key of the instrument finds a zone in each of its layers.
        for (const layer &l : p->layer) {
            if (l.wav == LAYER_WAV_NONE)
                continue;
            for (int key = 0; key < 128; key++)
                EXPECT_NE(wave_lookup(conf_wavemaps[l.wav]->waves, key, 100, 0), nullptr) << row.name << " " << key;
        }
    }
    int drums = 0;
    for (const patch *k : conf_drumkeys) {
        if (!k)
            continue;
        drums++;
        // A drum ignores the release of its key: 1 is the value stored for "release never".
        EXPECT_EQ(k->layer[0].release, 1);
        EXPECT_EQ(conf_wavemaps[k->layer[0].wav]->waves->loop, 0);  // one-shot
    }
    // Without a lower bound a bank with no drum keys would pass, as the loop above would check
    // nothing.
    EXPECT_GE(drums, 3);
    for (const wavemap *m = wavemap_list; m; m = m->next) {
        int loaded = 0;
        // EXPECT_EQ takes its arguments by reference, so `loaded` is compared after count_zones()
        // has filled it, whichever argument is evaluated first.
        EXPECT_EQ(count_zones(m->waves, &loaded), loaded) << m->name;
    }

    synth_plugin_ops.unload();
    appdata_setdirs(nullptr, nullptr);
}

// One instrument of the list played as the plug-in plays it before its editor opens: every control at the
// engine's default, then the program. Keys struck at velocity 100 at the start, released at `release` seconds.
constexpr double rate = 48000.0;

// Time moves in blocks of 480 frames, 10 ms each, so a release at 2.5 s is sent just before block
// 250 is rendered. The program is counted from 0. A release at or after `seconds` is never sent.
std::vector<float> play(int program, std::initializer_list<int> keys, double release, double seconds)
{
    static const aplug_host_ops host = {[](void *, int32_t, int32_t) {}, [](void *, const char *) {}, nullptr};
    constexpr int32_t rate_48000 = 8, block = 480;
    aplug_handle s = synth_plugin_ops.init(&host, nullptr);
    EXPECT_EQ(synth_plugin_ops.start(s, rate_48000, block), 1);
    set_default_controls(s);
    auto send = [&](std::vector<uint8_t> m) { synth_plugin_ops.midi(s, m.data(), m.size()); };
    send({0xC0, (uint8_t)program});
    for (int key : keys)
        send({0x90, (uint8_t)key, 100});
    std::vector<float> out;  // both channels interleaved, full scale 1.0
    std::vector<int32_t> l(block), r(block);
    int32_t *bufs[2] = {l.data(), r.data()};
    for (int b = 0; b < int(seconds * rate / block); b++) {
        if (b == int(release * rate / block))
            for (int key : keys)
                send({0x80, (uint8_t)key, 0});
        // The buffers are reused, so they are silenced before each run and nothing of the last
        // block can remain in them.
        std::fill(l.begin(), l.end(), 0);
        std::fill(r.begin(), r.end(), 0);
        synth_plugin_ops.run(s, nullptr, bufs, block);
        for (int i = 0; i < block; i++) {
            // Full scale is 2 to the power of 27, so a sample of 67108864 becomes 0.5.
            out.push_back(l[i] / 134217728.0f);
            out.push_back(r[i] / 134217728.0f);
        }
    }
    synth_plugin_ops.stop(s);
    synth_plugin_ops.done(s);
    return out;
}

// Every instrument sounds like its name: sustained ones hold while the key is held and fade with their
// release; one note at velocity 100 sits at a playing level, and a triad never clips.
TEST(DefaultBank, InstrumentsHoldFadeAndSitAtAPlayingLevel)
{
    appdata_setdirs(LIRVANE_DEFAULT_BANK_DIR, nullptr);
    synth_plugin_ops.load();
    for (const Instrument_row_c &row : L_instruments_synthe_brenk_) {
        // These two categories may fade while the key is held, so they skip the comparison of
        // early and late levels. The other limits apply to them as well.
        const bool decays = std::string(row.category) == "Piano" || std::string(row.category) == "Bass";
        const std::vector<float> note = play(row.PC - 1, {60}, 2.5, 3.2);
        const double one = peak_db(note, 0, 2.5, rate), early = level_db(note, 0.2, 0.3, rate);
        const double late = level_db(note, 2.0, 2.1, rate), after = peak_db(note, 3.0, 3.2, rate);
        // The triad is measured and not worked out from the single note. Three equal peaks that
        // coincide add about 9.5 dB, so a note at the allowed -9 dBFS could go past full scale.
        const double triad = peak_db(play(row.PC - 1, {60, 64, 67}, 2.0, 2.5), 0, 2.5, rate);
        std::printf("%-12s one note %6.1f dBFS (%6.1f at 0.2 s, %6.1f at 2.0 s, %6.1f 0.5 s after release), "
                    "triad %6.1f dBFS\n", row.name, one, early, late, after, triad);
        EXPECT_GE(one, -18.0) << row.name;
        EXPECT_LE(one, -9.0) << row.name;
        EXPECT_LT(triad, -1.0) << row.name << ": the triad clips";
        if (!decays)
            EXPECT_LT(std::abs(early - late), 3.0) << row.name << " fades while held";
        EXPECT_LT(after, -60.0) << row.name << " still sounds 0.5 s after its release";
    }
    synth_plugin_ops.unload();
    appdata_setdirs(nullptr, nullptr);
}

// The limit is 614400 bytes for the regular files of the folder and its subfolders together.
TEST(DefaultBank, StaysSmall)
{
    uintmax_t total = 0;
    for (auto &f : std::filesystem::recursive_directory_iterator(LIRVANE_DEFAULT_BANK_DIR))
        if (f.is_regular_file())
            total += f.file_size();
    EXPECT_LT(total, 600u * 1024);
}

}  // namespace
