#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "synth/patch.h"
#include "synth/sound_list_synthe_brenk.h"
#include "synth/synth.h"
#include "synth/wave.h"
#include "utils/appdata.h"
#include "utils/fatal.h"

namespace {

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
        EXPECT_EQ(k->layer[0].release, 1);
        EXPECT_EQ(conf_wavemaps[k->layer[0].wav]->waves->loop, 0);  // one-shot
    }
    EXPECT_GE(drums, 3);
    for (const wavemap *m = wavemap_list; m; m = m->next) {
        int loaded = 0;
        EXPECT_EQ(count_zones(m->waves, &loaded), loaded) << m->name;
    }

    synth_plugin_ops.unload();
    appdata_setdirs(nullptr, nullptr);
}

TEST(DefaultBank, StaysSmall)
{
    uintmax_t total = 0;
    for (auto &f : std::filesystem::recursive_directory_iterator(LIRVANE_DEFAULT_BANK_DIR))
        if (f.is_regular_file())
            total += f.file_size();
    EXPECT_LT(total, 600u * 1024);
}

}  // namespace
