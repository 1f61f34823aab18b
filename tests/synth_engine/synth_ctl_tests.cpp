/*
 * Checks the synthesizer's control list, the names its patch selector shows, and the process-wide
 * loading of a bank. The control tests query the plug-in's operations with no instance open, since
 * the numbering is fixed. The selector tests parse bank text through the fixture and read back the
 * resulting program list. The load tests write bank files to disk, call load, and compare the
 * captured error stream and the global tables; unload must follow each load to clear the failed
 * flag.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bank_fixture.h"
#include "synth/synth.h"

namespace {

TEST(SynthControls, NumberingRunsThroughTheEffects)
{
    // A row's position is its control number, so the order matters: 5 to 9 are the saturation's,
    // 10 to 18 the reverb's and 19 the chorus's.
    struct {
        const char *name;
        int32_t type, nvals, defval;
    } table[] = {
        {"patch", 3, 1, 0},  {"volume", 1, 128, 127},   {"pan", 1, 128, 64},      {"reverb", 1, 128, 64},
        {"chorus", 1, 128, 64}, {"sat_level", 1, 128, 127}, {"sat_prehp", 1, 128, 38}, {"sat_prelp", 1, 128, 117},
        {"sat_postlp", 1, 128, 117}, {"sat_wave_shape", 3, 15, 12}, {"rev_bypass", 2, 2, 0},
        {"rev_mix", 1, 128, 127},  // the reverb itself says 83
        {"rev_depth", 1, 128, 27}, {"rev_model", 3, 3, 1}, {"rev_pan", 3, 17, 8}, {"rev_dist", 3, 5, 0},
        {"rev_decay", 1, 128, 82}, {"rev_hi_freq", 1, 128, 83}, {"rev_lo_cut", 1, 128, 0},
        {"cho_wet_level", 1, 128, 127},
    };
    aplug_info info;
    synth_plugin_ops.info(&info);
    EXPECT_EQ(info.nin, 0);
    EXPECT_EQ(info.nout, 2);
    EXPECT_EQ(info.nctl, 20);
    EXPECT_STREQ(info.preset, "default");
    EXPECT_EQ(info.vendor, nullptr);
    for (int i = 0; i < 20; i++) {
        aplug_ctlinfo ci;
        // The fill pattern proves that ctlinfo writes the zero field and the empty label itself,
        // rather than finding them already clear.
        memset(&ci, 0x5A, sizeof ci);
        synth_plugin_ops.ctlinfo(i, &ci);
        EXPECT_STREQ(ci.name, table[i].name) << i;
        EXPECT_EQ(ci.type, table[i].type) << i;
        EXPECT_EQ(ci.zero, 0) << i;
        EXPECT_EQ(ci.nvals, table[i].nvals) << i;
        EXPECT_EQ(ci.defval, table[i].defval) << i;
        EXPECT_STREQ(ci.label, "") << i;
    }
    // One past the last control: the record keeps everything but its label.
    aplug_ctlinfo ci;
    memset(&ci, 0x5A, sizeof ci);
    synth_plugin_ops.ctlinfo(20, &ci);
    EXPECT_EQ(ci.label[0], 0);
    EXPECT_EQ(ci.type, 0x5A5A5A5A);
    EXPECT_EQ(ci.name[0], 0x5A);
    int32_t fxctl;
    // Control 19 maps to effect 2 and that effect's own control 0; 20 belongs to no effect and
    // gives -1.
    EXPECT_EQ(synth_fx_ctl(19, &fxctl), 2);
    EXPECT_EQ(fxctl, 0);
    EXPECT_EQ(synth_fx_ctl(20, &fxctl), -1);
}

TEST(SynthControls, SelectorValuesOfTheEffectsAreForwarded)
{
    char text[APLUG_TEXTMAX];
    // The reverb's controls start at 10, so control 13 is its own control 3, queried directly
    // below for comparison.
    synth_plugin_ops.selinfo(13, 1, text);  // rev_model
    char own[APLUG_TEXTMAX] = "";
    rev_plugin_ops.selinfo(3, 1, own);
    EXPECT_STREQ(text, own);
    EXPECT_STRNE(text, "");
}

struct PatchSelector : BankTest {
    std::string names()
    {
        std::string all;
        // Runs one value past the last, so the result ends in an empty entry; the initial "x"
        // would show if selinfo left the buffer alone.
        for (int v = 0; v <= synth_patch_nvals(); v++) {
            char text[APLUG_TEXTMAX] = "x";
            synth_plugin_ops.selinfo(0, v, text);
            all += std::string(text) + "|";
        }
        return all;
    }
};

TEST_F(PatchSelector, NoPatchLeavesOnlyPercussions)
{
    ASSERT_EQ(load("drumkey 36 {\n}\n"), "");
    EXPECT_EQ(synth_patch_nvals(), 1);
    EXPECT_EQ(names(), "Percussions||");
    EXPECT_EQ(synth_patch_program(0), 127);
    EXPECT_EQ(synth_patch_program(1), -1);
}

TEST_F(PatchSelector, DefinedProgramsInOrderThenPercussions)
{
    // The programs are written out of order and come back sorted. An unnamed one is shown by its
    // number, and the name given to 127 gives way to "Percussions".
    ASSERT_EQ(load("patch 40 \"Flute\" {\n}\npatch 3 {\n}\npatch 127 \"Ignored\" {\n}\n"), "");
    aplug_ctlinfo ci;
    synth_plugin_ops.ctlinfo(0, &ci);
    EXPECT_EQ(ci.nvals, 3);
    EXPECT_EQ(names(), "p003|Flute|Percussions||");
    EXPECT_EQ(synth_patch_program(0), 3);
    EXPECT_EQ(synth_patch_program(1), 40);
    EXPECT_EQ(synth_patch_program(2), 127);
    EXPECT_EQ(synth_patch_program(-1), -1);
}

// The process-wide load reads the bank from the folder the host set and survives a broken one.
struct SynthLoad : BankTest {
    std::string run_load()
    {
        testing::internal::CaptureStderr();
        synth_plugin_ops.load();
        return testing::internal::GetCapturedStderr();
    }
    void TearDown() override
    {
        synth_plugin_ops.unload();
        EXPECT_FALSE(aplug_failed());
        BankTest::TearDown();
    }
};

TEST_F(SynthLoad, GoodBankLoadsPatchesAndSamples)
{
    file("data/midisyn.conf", "wav w {\nmap key = 0:59 {\ndata \"lo.raw\"\nloop 2\n}\nmap key = 60:127 {\ndata \"hi.raw\"\n}\n}\n"
                              "patch 0 \"Tone\" {\nlayer a {\nwav w\n}\n}\n");
    // Samples are 16-bit little-endian: 01 00 is 1, ff 7f is 32767, 00 80 is -32768. The explicit
    // length keeps the zero bytes in the string.
    file("data/lo.raw", std::string("\x01\x00\xff\x7f\x00\x80", 6));
    file("data/hi.raw", std::string(5, '\0'));
    EXPECT_EQ(run_load(), "");
    EXPECT_FALSE(aplug_failed());
    ASSERT_NE(conf_patches[0], nullptr);
    ASSERT_EQ(conf_wavemaps[0], wavemap_list);
    const wave *lo = wave_lookup(conf_wavemaps[0]->waves, 30, 64, 0);
    ASSERT_NE(lo, nullptr);
    EXPECT_EQ(lo->len, 3);
    EXPECT_EQ(lo->samples[0], 1);
    EXPECT_EQ(lo->samples[1], 32767);
    EXPECT_EQ(lo->samples[2], -32768);
    EXPECT_EQ(wave_lookup(conf_wavemaps[0]->waves, 60, 64, 0)->len, 2);  // odd final byte ignored
}

TEST_F(SynthLoad, BrokenBankIsReportedOnceAndDropped)
{
    // The first case fails while parsing, the others when their sample file is read. Comparing the
    // whole error output also catches a repeated message.
    struct {
        std::string conf;
        std::string error;
    } cases[] = {
        {"patch 0 {\nlayer a {\nwav missing\n}\n}\n", "data/midisyn.conf: 3: no such wave\n"},
        {"wav w {\nmap {\ndata \"gone.raw\"\n}\n}\n", "data/gone.raw: failed to open for reading\n"},
        {"wav w {\nmap {\ndata \"take.wav\"\n}\n}\n", "data/take.wav: .wav files not supported\n"},
        {"wav w {\nmap {\ndata \"short.raw\"\nloop 3\n}\n}\n", "data/short.raw: loop longer than the wave\n"},
    };
    file("data/take.wav", "RIFF");
    // Four bytes make two samples, one fewer than the loop of 3 asks for.
    file("data/short.raw", "abcd");
    for (auto &c : cases) {
        file("data/midisyn.conf", c.conf);
        EXPECT_EQ(run_load(), c.error);
        EXPECT_TRUE(aplug_failed());
        // Checked before unload, so it is the failed load itself that must drop the partly built
        // bank.
        EXPECT_EQ(wavemap_list, nullptr);
        EXPECT_EQ(conf_wavemaps[0], nullptr);
        synth_plugin_ops.unload();
        EXPECT_FALSE(aplug_failed());
    }
}

TEST_F(SynthLoad, UpperCaseWavExtensionIsRawData)
{
    // The extension check is case-sensitive. A loop of 2 on a two-sample wave is the longest
    // accepted.
    file("data/midisyn.conf", "wav w {\nmap {\ndata \"take.WAV\"\nloop 2\n}\n}\n");
    file("data/take.WAV", "abcd");
    EXPECT_EQ(run_load(), "");
    EXPECT_EQ(conf_wavemaps[0]->waves->len, 2);
}

}  // namespace
