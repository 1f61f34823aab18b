// The settings text through the synthesizer's own table: its real controls, the effects' controls
// and the patch names of a loaded bank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rev/aplug_text.h"
#include "synth_fixture.h"

namespace {

// Programs 3 (no name) and 40 are defined: the selector reads p003, Flute, Percussions.
const char *two_patches = "patch 40 \"Flute\" {\nlayer a {\nwav sine\n}\n}\npatch 3 {\nlayer a {\nwav sine\n}\n}\n";

struct SettingsTest : SynthTest {
    void SetUp() override { open(sine_bank(two_patches)); }

    static std::vector<int32_t> defaults()
    {
        std::vector<int32_t> v(20);
        for (int32_t i = 0; i < 20; i++) {
            aplug_ctlinfo ci;
            synth_plugin_ops.ctlinfo(i, &ci);
            v[i] = ci.defval;
        }
        return v;
    }
    // Measures, then writes into a buffer of the stated bound, checking both agree and fit.
    std::string dump(const char *preset, const std::vector<int32_t> &vals)
    {
        size_t n = synth_plugin_ops.dump(s, preset, vals.data(), nullptr);
        EXPECT_LE(n, aplug_text_max(20));
        std::string text(aplug_text_max(20), '#');
        EXPECT_EQ(synth_plugin_ops.dump(s, preset, vals.data(), &text[0]), n);
        EXPECT_EQ(text.find_first_not_of('#', n), std::string::npos) << "written past its length";
        text.resize(n);
        return text;
    }
    struct Restored {
        size_t used;
        std::string preset;
        std::vector<int32_t> vals;
    };
    Restored restore(const std::string &text)
    {
        char preset[APLUG_TEXTMAX] = "x";
        std::vector<int32_t> v(20, -1);
        size_t used = synth_plugin_ops.restore(s, preset, v.data(), text.data(), text.size());
        return {used, preset, v};
    }
};

TEST_F(SettingsTest, DefaultsOfAllControlsRoundTrip)
{
    const std::vector<int32_t> d = defaults();
    const std::string text = dump("default", d);
    EXPECT_EQ(text,
              "name = \"default\"\npatch = p003\nvolume = 127\npan = 64\nreverb = 64\nchorus = 64\n"
              "sat_level = 127\nsat_prehp = 38\nsat_prelp = 117\nsat_postlp = 117\nsat_wave_shape = soft_66\n"
              "rev_bypass = 0\nrev_mix = 127\nrev_depth = 27\nrev_model = medium\nrev_pan = center\n"
              "rev_dist = d100\nrev_decay = 82\nrev_hi_freq = 83\nrev_lo_cut = 0\ncho_wet_level = 127\n");
    Restored r = restore(text);
    EXPECT_EQ(r.used, text.size());
    EXPECT_EQ(r.preset, "default");
    EXPECT_EQ(r.vals, d);

    // Every control away from its default, the patch on a named one and on Percussions.
    for (int32_t patch : {1, 2}) {
        std::vector<int32_t> v = d;
        v[0] = patch, v[1] = 0, v[4] = 127, v[5] = 1, v[9] = 0, v[10] = 1, v[11] = 3, v[13] = 2, v[14] = 16,
        v[15] = 4, v[16] = 127, v[18] = 127, v[19] = 0;
        const std::string t = dump("Take \"2\"", v);
        EXPECT_NE(t.find(patch == 1 ? "\npatch = Flute\n" : "\npatch = Percussions\n"), std::string::npos) << t;
        Restored back = restore(t);
        EXPECT_EQ(back.used, t.size());
        EXPECT_EQ(back.vals, v);
        EXPECT_EQ(back.preset, "Take \"2\"");
    }
}

// Patch names with blanks and dots are written quoted, preset names with any byte escaped: both come
// back from their own dump, and the bare words of earlier texts still read.
TEST_F(SettingsTest, AnyNameComesBackFromItsOwnDump)
{
    close();
    open(sine_bank("patch 33 \"Electr. Bass\" {\nlayer a {\nwav sine\n}\n}\npatch 79 \"Flute 79\" {\nlayer a {\nwav sine\n}\n}\n"
                   "patch 80 \"Flute_80\" {\nlayer a {\nwav sine\n}\n}\n"));
    const struct {
        int32_t patch;
        const char *preset, *name_line, *patch_line;
    } cases[] = {
        {0, "default", "name = \"default\"\n", "\npatch = \"Electr. Bass\"\n"},
        {1, "two\nlines \xC3\xA9", "name = \"two\\x0Alines \\xC3\\xA9\"\n", "\npatch = \"Flute 79\"\n"},
        {2, "\x7F\t\"\\x41", "name = \"\\x7F\\x09\\\"\\\\x41\"\n", "\npatch = Flute_80\n"},
    };
    for (const auto &c : cases) {
        std::vector<int32_t> v = defaults();
        v[0] = c.patch;
        const std::string text = dump(c.preset, v);
        EXPECT_EQ(text.rfind(c.name_line, 0), 0u) << text;
        EXPECT_NE(text.find(c.patch_line), std::string::npos) << text;
        Restored back = restore(text);
        EXPECT_EQ(back.used, text.size()) << text;
        EXPECT_EQ(back.preset, c.preset);
        EXPECT_EQ(back.vals, v);
    }
    EXPECT_EQ(restore("patch = Flute_80\n").vals[0], 2);
    EXPECT_EQ(restore("name = \"a\\x00b\"\n").used, 0u) << "a null byte cannot be part of a name";
}

TEST_F(SettingsTest, LongestTextStaysWithinItsBound)
{
    close();
    // A 47-character patch name (the longest a bank holds) chosen, and a preset name far too long.
    const std::string name(47, 'N');
    open(sine_bank("patch 0 \"" + name + "\" {\nlayer a {\nwav sine\n}\n}\n"));
    std::vector<int32_t> v = defaults();
    const std::string preset(300, '\\');  // each escaped: twice its length
    const std::string text = dump(preset.c_str(), v);
    EXPECT_NE(text.find("\npatch = " + name + "\n"), std::string::npos);
    EXPECT_EQ(restore(text).preset, std::string(47, '\\'));
}

// A value's text reads back to that value. The reverb's mix, depth, decay, hi_freq and lo_cut texts
// are rounded display labels that neighbours may share: each reads back to a value of the same text.
TEST_F(SettingsTest, EveryValueOfEveryControlPrintsAndScansBack)
{
    for (int32_t ctl = 0; ctl < 20; ctl++) {
        const bool rounded = ctl == 11 || ctl == 12 || (ctl >= 16 && ctl <= 18);
        aplug_ctlinfo ci;
        synth_plugin_ops.ctlinfo(ctl, &ci);
        for (int32_t v = 0; v < ci.nvals; v++) {
            char text[APLUG_TEXTMAX] = "";
            synth_plugin_ops.printval(ctl, v, text);
            int32_t back = -1;
            EXPECT_EQ(synth_plugin_ops.scanval(ctl, &back, text), 1) << ci.name << " \"" << text << "\"";
            char again[APLUG_TEXTMAX] = "";
            synth_plugin_ops.printval(ctl, back, again);
            if (rounded)
                EXPECT_STREQ(again, text) << ci.name << " " << v;
            else
                EXPECT_EQ(back, v) << ci.name << " \"" << text << "\"";
        }
    }
}

TEST_F(SettingsTest, ValueTextsOfThePatchSelectorAndTheEffects)
{
    const struct {
        int32_t ctl, val;
        const char *text;
    } prints[] = {
        {0, 0, "p003"}, {0, 1, "Flute"}, {0, 2, "Percussions"}, {1, 7, "007"}, {9, 12, "soft_66"},
        {13, 2, "Large"}, {14, 11, "+37.5% (R)"}, {18, 0, "Disabled"}, {16, 64, "1.00 s"}, {19, 5, "005"},
    };
    for (const auto &p : prints) {
        char text[APLUG_TEXTMAX] = "x";
        synth_plugin_ops.printval(p.ctl, p.val, text);
        EXPECT_STREQ(text, p.text) << p.ctl << " " << p.val;
    }
    const struct {
        int32_t ctl;
        const char *text;
        int ok;
        int32_t val;
    } scans[] = {
        {0, "Flute", 1, 1}, {0, "Percussions", 1, 2}, {0, "p003", 1, 0}, {0, "flute", 0, -1}, {0, "Piano", 0, -1},
        {1, "300", 1, 127}, {1, "-5", 1, 0}, {9, "atan", 1, 1}, {9, "cubic", 0, -1}, {13, "LARGE", 1, 2},
        {20, "1", 0, -1},
    };
    for (const auto &c : scans) {
        int32_t v = -1;
        EXPECT_EQ(synth_plugin_ops.scanval(c.ctl, &v, c.text), c.ok) << c.ctl << " " << c.text;
        EXPECT_EQ(v, c.val) << c.ctl << " " << c.text;
    }
}

TEST_F(SettingsTest, DamagedTextsAreRefusedWithTheirReason)
{
    const struct {
        std::string text;
        const char *message;
        int32_t volume;  // read before the fault (127 is the default)
    } cases[] = {
        {"volume = 9\npatch = Piano\n", "patch: Piano: bad value", 9},
        {"patch = Flute\nvolume = 128\n", "volume: 128: out of range", 127},
        {"rev_model = huge\n", "rev_model: huge: bad value", 127},
        {"cho_wet_level = -1\n", "expected decmal", 127},
        {"volume = 5\nsat_level = 3", "new line expected", 5},
        {"volume\n", "expected '=' after 'volume'", 127},
        {"name = \"cut\n", "missing terminating '\"'", 127},
        {std::string(48, 'k') + " = 1\n", "name too long", 127},
    };
    for (const auto &c : cases) {
        Restored r = restore(c.text);
        EXPECT_EQ(r.used, 0u) << c.text;
        EXPECT_NE(log().find(c.message), std::string::npos) << c.text << "\nlogged:\n" << log();
        EXPECT_EQ(r.vals[1], c.volume) << c.text;
        EXPECT_EQ(r.preset, "default") << c.text;
    }
    EXPECT_EQ(restore("patch = Flute\nvolume = 128\n").vals[0], 1);  // the values read so far are kept
    EXPECT_FALSE(aplug_failed()) << "a damaged text is no failure of the instance";
}

}  // namespace
