/*
 * Zones linked through their right pointers as a sorted list are rebuilt into a search tree over
 * the same nodes, and lookups by key, velocity and random value must then return the expected zone
 * by address. The zones stay in each test's vector, so that vector must outlive the list and the
 * tree. The patch tests check the defaults of new patches and drum keys and how a layer's
 * dependency slots fill and free up; they work on global tables and release them at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "synth/patch.h"
#include "synth/wave.h"

namespace {

// n zones with keys 1..n, linked as a sorted list.
std::vector<wave> key_list(int n)
{
    // Sized once and never grown, because the right pointers refer to elements inside this buffer.
    std::vector<wave> z(n);
    for (int i = 0; i < n; i++) {
        z[i] = wave{};
        z[i].key[0] = z[i].key[1] = i + 1;
        z[i].vel[1] = z[i].rnd[1] = 127;
        z[i].right = i + 1 < n ? &z[i + 1] : nullptr;
    }
    return z;
}

std::string shape(const wave *w)
{
    if (!w)
        return ".";
    if (!w->left && !w->right)
        return std::to_string(w->key[0]);
    // A missing child prints as a dot, so 1(. 2) is key 1 with just a right child.
    return std::to_string(w->key[0]) + "(" + shape(w->left) + " " + shape(w->right) + ")";
}

TEST(WaveBalance, TreeOfMinimalHeightInListOrder)
{
    struct {
        int n;
        const char *tree;
    } cases[] = {
        {0, "."}, {1, "1"}, {2, "1(. 2)"}, {6, "3(1(. 2) 5(4 6))"}, {7, "4(2(1 3) 6(5 7))"},
    };
    for (auto &c : cases) {
        std::vector<wave> z = key_list(c.n);
        wave *list = c.n ? &z[0] : nullptr;
        // The lower middle becomes the root: six zones span 0 to 5, index 2 is key 3. An empty
        // list passes 0 to -1 and yields null.
        wave *root = wave_balance(&list, 0, wave_count(list) - 1);
        EXPECT_EQ(shape(root), c.tree) << c.n;
        EXPECT_EQ(wave_count(root), c.n);
        EXPECT_EQ(list, nullptr);
        for (int k = 1; k <= c.n; k++)
            EXPECT_EQ(wave_lookup(root, k, 64, 0), &z[k - 1]);
        EXPECT_EQ(wave_lookup(root, c.n + 1, 64, 0), nullptr);
    }
}

TEST(WaveBalance, LookupDecidesByKeyThenVelocityThenRandom)
{
    wavemap m{nullptr, nullptr, nullptr};
    std::vector<wave> z(4);
    // Each row holds the low and high bounds of key, velocity and random value, in that order.
    int ranges[4][6] = {{0, 127, 0, 63, 0, 63}, {0, 127, 0, 63, 64, 127}, {0, 127, 64, 127, 0, 127}, {0, 59, 0, 127, 0, 127}};
    // The last zone shares bounds in key and velocity with the first, and random ranges may not overlap.
    for (int i = 0; i < 4; i++) {
        z[i] = wave{};
        for (int j = 0; j < 2; j++) {
            z[i].key[j] = ranges[i][j];
            z[i].vel[j] = ranges[i][2 + j];
            z[i].rnd[j] = ranges[i][4 + j];
        }
    }
    EXPECT_EQ(wave_insert(&m, &z[2]), 1);
    EXPECT_EQ(wave_insert(&m, &z[1]), 1);
    EXPECT_EQ(wave_insert(&m, &z[0]), 1);
    EXPECT_EQ(wave_insert(&m, &z[3]), 0);
    // Balancing consumes the head it is given, so it gets a copy of the map's.
    wave *list = m.waves;
    wave *root = wave_balance(&list, 0, wave_count(m.waves) - 1);
    EXPECT_EQ(wave_lookup(root, 70, 10, 10), &z[0]);
    EXPECT_EQ(wave_lookup(root, 70, 10, 100), &z[1]);
    EXPECT_EQ(wave_lookup(root, 70, 100, 10), &z[2]);
}

TEST(PatchDefaults, FreshPatchAndDrumKey)
{
    conf_plugin_nctl = 5;
    patch *p = patch_set(0);
    EXPECT_STREQ(p->name, "p000");
    EXPECT_EQ(p->tempo, 500000);
    EXPECT_EQ(p->ckey, -1);
    EXPECT_EQ(p->fx, PATCH_FX_NONE);
    for (const layer &l : p->layer) {
        EXPECT_EQ(l.wav, LAYER_WAV_NONE);
        // This is -359 volume steps with 20 fraction bits, less one: -359 * 1048576 - 1.
        EXPECT_EQ(l.pars[PARS_IDX(PAR_VOL, COL_ILEVEL)], -376438785);
        EXPECT_EQ(l.pars[PARS_IDX(PAR_PAN, COL_RLEVEL)], 64 << 20);
        EXPECT_EQ(l.pars[PARS_IDX(PAR_RES, COL_LFOTIME)], 67 << 20);
        EXPECT_EQ(l.dep[4].src, DEP_MOD);
        EXPECT_EQ(l.dep[4].dst, PARS_IDX(PAR_PITCH, COL_LFO));
        EXPECT_EQ(l.dep[5].amount, 0);
    }
    EXPECT_EQ(p->layer[0].dep[3].amount, 2 << 20);  // bend: two semitones
    patch *k = drumkey_set(36);
    EXPECT_STREQ(k->name, "k036");
    EXPECT_EQ(k->layer[0].release, 1);
    EXPECT_EQ(k->layer[0].dep[0].src, DEP_VEL);
    EXPECT_EQ(k->layer[0].dep[0].amount, 1 << 20);
    EXPECT_EQ(k->layer[0].dep[1].amount, 0);
    patch_free_all();
    EXPECT_EQ(conf_patches[0], nullptr);
    EXPECT_EQ(conf_drumkeys[36], nullptr);
}

TEST(PatchDefaults, DependencySlots)
{
    conf_plugin_nctl = 0;
    layer &l = patch_set(1)->layer[0];
    // A fresh layer occupies slots 0 to 4, so three additions fit, in slots 5 to 7.
    EXPECT_EQ(layer_dep(&l, DEP_CAT, 1, 5), 1);
    EXPECT_EQ(layer_dep(&l, DEP_CAT, 2, 5), 1);
    EXPECT_EQ(layer_dep(&l, DEP_CAT, 3, 5), 1);
    EXPECT_EQ(layer_dep(&l, DEP_CAT, 4, 5), 0);  // all eight in use
    EXPECT_EQ(layer_dep(&l, DEP_CAT, 3, 9), 1);  // an existing one takes the new amount
    EXPECT_EQ(l.dep[7].amount, 9);
    EXPECT_EQ(layer_dep(&l, DEP_VEL, PARS_IDX(PAR_VOL, COL_BASE), 0), 1);  // frees the second slot
    EXPECT_EQ(layer_dep(&l, DEP_EXPR, 7, 0), 1);                           // zero for a new one adds nothing
    EXPECT_EQ(layer_dep(&l, DEP_CAT, 4, 5), 1);
    EXPECT_EQ(l.dep[1].src, DEP_CAT);
    EXPECT_EQ(l.dep[1].dst, 4);
    patch_free_all();
}

}  // namespace
