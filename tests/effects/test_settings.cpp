/*
 * Settings are written as text, read back and compared, and single values are printed and scanned.
 * The functions under test learn about the controls only through an operation table, so a stub
 * with 20 controls takes the synthesizer's place: it answers for the first five itself and passes
 * the others on to the real effects. Two helpers, dump and restore, wrap the writer and the reader
 * for most tests; a second small table supplies a control type that neither knows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "log_capture.h"
#include "rev/aplug_text.h"
#include "synth/settings.h"
#include "synth/synth.h"

namespace {

// A stand-in for the synthesizer's control list: its five own controls (a patch selector over
// two defined patches and "Percussions") followed by the effects' controls.
const char *const patches[3] = {"Grand_piano", "Strings", "Percussions"};

void stub_info(aplug_info *info)
{
    std::memset(info, 0, sizeof *info);
    info->nout = 2;
    // Five own controls, then five of the saturation, nine of the reverb and one of the chorus.
    info->nctl = 20;
    info->preset = "default";
}

void stub_ctlinfo(int32_t ctl, aplug_ctlinfo *ci)
{
    static const aplug_ctlinfo own[SYNTH_NOWNCTL] = {
        {APLUG_CTL_SELECT, 0, 3, 0, "patch", ""}, {APLUG_CTL_INT, 0, 128, 127, "volume", ""},
        {APLUG_CTL_INT, 0, 128, 64, "pan", ""},   {APLUG_CTL_INT, 0, 128, 64, "reverb", ""},
        {APLUG_CTL_INT, 0, 128, 64, "chorus", ""}};
    if (ctl >= 0 && ctl < SYNTH_NOWNCTL)
        *ci = own[ctl];
    else
        synth_fx_ctlinfo(ctl, ci);
}

void stub_selinfo(int32_t ctl, int32_t val, char *text)
{
    int32_t j;
    // Emptied first, so that a number or value without a name gives an empty text. The selinfo
    // pointer must be tested because the chorus has none.
    text[0] = 0;
    if (ctl == 0 && val >= 0 && val < 3)
        std::strcpy(text, patches[val]);
    else if (int fx = synth_fx_ctl(ctl, &j); fx >= 0 && synth_fx_table[fx].ops->selinfo)
        synth_fx_table[fx].ops->selinfo(j, val, text);
}

aplug_ops describing(void (*info)(aplug_info *), void (*ctlinfo)(int32_t, aplug_ctlinfo *),
                     void (*selinfo)(int32_t, int32_t, char *))
{
    // The braces set all other operations to null, so the settings code can work with these three
    // alone.
    aplug_ops ops{};
    ops.info = info;
    ops.ctlinfo = ctlinfo;
    ops.selinfo = selinfo;
    return ops;
}

const aplug_ops stub = describing(stub_info, stub_ctlinfo, stub_selinfo);

std::vector<int32_t> defaults()
{
    std::vector<int32_t> v(20);
    for (int32_t i = 0; i < 20; i++) {
        aplug_ctlinfo ci;
        stub_ctlinfo(i, &ci);
        v[i] = ci.defval;
    }
    return v;
}

std::string dump(const char *preset, const std::vector<int32_t> &vals)
{
    // The first call has no buffer and only measures; the second must return the same length. That
    // length counts no terminator, so the string holds exactly the text.
    size_t n = settings_dump(&stub, preset, vals.data(), nullptr, 0);
    std::string s(n, '\0');
    EXPECT_EQ(settings_dump(&stub, preset, vals.data(), &s[0], n), n);
    return s;
}

struct Restored {
    size_t used;
    std::string preset;
    std::vector<int32_t> vals;
};
Restored restore(const std::string &text)
{
    char preset[48];
    // No control allows -1, so a value the reader failed to set would show up in a comparison.
    std::vector<int32_t> v(20, -1);
    size_t used = settings_restore(&stub, preset, v.data(), text.data(), text.size());
    return {used, preset, v};
}

TEST(SettingsText, ControlRoutingAndRecords)
{
    int32_t j;
    EXPECT_EQ(synth_fx_ctl(4, &j), -1);
    // The result is the effect's index and j the control's number within that effect. The
    // saturation starts at 5, the reverb at 10 and the chorus at 19, so 9 becomes 4, 18 becomes 8
    // and 19 becomes 0.
    ASSERT_EQ(synth_fx_ctl(9, &j), 0);
    EXPECT_EQ(synth_fx_table[0].ops, &sat_plugin_ops);
    EXPECT_EQ(j, 4);
    ASSERT_EQ(synth_fx_ctl(18, &j), 1);
    EXPECT_EQ(synth_fx_table[1].ops, &rev_plugin_ops);
    EXPECT_EQ(j, 8);
    ASSERT_EQ(synth_fx_ctl(19, &j), 2);
    EXPECT_EQ(synth_fx_table[2].ops, &chorus_plugin_ops);
    EXPECT_STREQ(synth_fx_table[2].prefix, "cho_");
    EXPECT_EQ(synth_fx_ctl(20, &j), -1);

    aplug_ctlinfo ci;
    synth_fx_ctlinfo(11, &ci);
    EXPECT_STREQ(ci.name, "rev_mix");
    EXPECT_EQ(ci.defval, 127);  // the reverb itself says 83
    // The fill pattern shows which fields are written: for a number past the last control only the
    // label is emptied.
    std::memset(&ci, 0x5A, sizeof ci);
    synth_fx_ctlinfo(20, &ci);
    EXPECT_EQ(ci.label[0], 0);
    EXPECT_EQ(ci.type, 0x5A5A5A5A);  // untouched
}

TEST(SettingsText, DefaultsOfAllControlsRoundTrip)
{
    std::vector<int32_t> d = defaults();
    std::string text = dump("default", d);
    EXPECT_EQ(text,
              "name = \"default\"\npatch = Grand_piano\nvolume = 127\npan = 64\nreverb = 64\nchorus = 64\n"
              "sat_level = 127\nsat_prehp = 38\nsat_prelp = 117\nsat_postlp = 117\nsat_wave_shape = soft_66\n"
              "rev_bypass = 0\nrev_mix = 127\nrev_depth = 27\nrev_model = medium\nrev_pan = center\n"
              "rev_dist = d100\nrev_decay = 82\nrev_hi_freq = 83\nrev_lo_cut = 0\ncho_wet_level = 127\n");
    Restored r = restore(text);
    EXPECT_EQ(r.used, text.size());
    EXPECT_EQ(r.preset, "default");
    EXPECT_EQ(r.vals, d);

    std::vector<int32_t> v = d;  // every control away from its default
    // The changes touch the synthesizer's own controls and all three effects. Selectors among
    // them, such as patch 2, are written by name and must be found again by that name.
    v[0] = 2, v[1] = 3, v[9] = 1, v[10] = 1, v[13] = 2, v[14] = 16, v[15] = 4, v[19] = 0;
    Restored back = restore(dump("My \"best\" \\ one", v));
    EXPECT_EQ(back.vals, v);
    EXPECT_EQ(back.preset, "My \"best\" \\ one");
}

TEST(SettingsText, DumpIsBoundedBySize)
{
    std::vector<int32_t> d = defaults();
    size_t full = settings_dump(&stub, "default", d.data(), nullptr, 0);
    std::string buf(full, '#');
    // Ten bytes are written with no terminator, yet the full length is returned, so a caller can
    // tell that the text was cut.
    EXPECT_EQ(settings_dump(&stub, "default", d.data(), &buf[0], 10), full);
    EXPECT_EQ(buf.substr(0, 10), "name = \"de");
    EXPECT_EQ(buf.substr(10), std::string(full - 10, '#'));
    // Whatever the preset name, a text never exceeds the stated bound.
    std::string huge(500, '"');
    // Quotes are the costly case, since each needs an escape to be read back. The name is also cut
    // to 47 characters, which with the terminator fill the 48 bytes that restore provides.
    EXPECT_LE(settings_dump(&stub, huge.c_str(), d.data(), nullptr, 0), aplug_text_max(20));
    EXPECT_EQ(restore(dump(huge.c_str(), d)).preset, std::string(47, '"'));
}

TEST(SettingsText, ReadingAcceptsCommentsBlanksAndAnyOrder)
{
    const char *texts[] = {"reverb = 64 # a comment\n", "reverb=64#x\n", " \t reverb\t=  64 \r\n",
                           "\n# only comments\n\nreverb = 64\n"};
    for (const char *t : texts) {
        Restored r = restore(std::string("volume = 5\n") + t);
        // The first line is 11 characters long. Comments, blanks and the carriage return count as
        // read too.
        EXPECT_EQ(r.used, std::strlen(t) + 11) << t;
        EXPECT_EQ(r.vals[3], 64) << t;
        EXPECT_EQ(r.vals[1], 5) << t;
        EXPECT_EQ(r.vals[2], 64) << t;  // not named: default
    }
}

TEST(SettingsText, ErrorMessages)
{
    // Each error makes the reader return 0, but it does not undo what was already stored: "volume
    // = 3" without a line end still leaves 3. Controls not reached hold their defaults, and the
    // preset name stays "default".
    const struct {
        const char *text, *message;
        int32_t volume;  // read before the error (127 is the default)
    } cases[] = {
        {"volume = 128\n", "volume: 128: out of range", 127},
        {"volume = -3\n", "expected decmal", 127},
        {"volume = 99999999999\n", "overflow in decimal", 127},
        {"volume = 3", "new line expected", 3},
        {"volume = 3 x\n", "new line expected", 3},
        {"volume 3\n", "expected '=' after 'volume'", 127},
        {"volume = 4\nrev_model = huge\n", "rev_model: huge: bad value", 4},
        {"name = noquote\n", "expected '\"'", 127},
        {"name = \"open\n", "missing terminating '\"'", 127},
        {"abcdefghijabcdefghijabcdefghijabcdefghijabcdefgh = 1\n", "name too long", 127},
    };
    for (const auto &c : cases) {
        // A new capture for each case keeps an earlier message from satisfying a later check.
        LogCapture log;
        Restored r = restore(c.text);
        EXPECT_EQ(r.used, 0u) << c.text;
        EXPECT_TRUE(log.has(c.message)) << c.text << " logged: " << LogCapture::lines();
        EXPECT_EQ(r.vals[1], c.volume) << c.text;
        EXPECT_EQ(r.preset, "default") << c.text;
    }
}

void odd_info(aplug_info *info)
{
    std::memset(info, 0, sizeof *info);
    info->nctl = 1;
}
void odd_ctlinfo(int32_t ctl, aplug_ctlinfo *ci)
{
    *ci = aplug_ctlinfo{9, 0, 4, 0, "odd", ""};
}

TEST(SettingsText, UnknownControlTypes)
{
    const aplug_ops odd = describing(odd_info, odd_ctlinfo, nullptr);
    int32_t v = 1;
    char preset[48];
    LogCapture log;
    EXPECT_EQ(settings_dump(&odd, "default", &v, nullptr, 0), 0u);
    EXPECT_TRUE(log.has("aplug_print: unknown ctl type"));
    EXPECT_EQ(settings_restore(&odd, preset, &v, "odd = 1\n", 8), 0u);
    EXPECT_TRUE(log.has("aplug_scan: unknown ctl type"));
}

TEST(SettingsText, UnknownKeysAreSkippedAndSectionsEndTheText)
{
    LogCapture log;
    Restored r = restore("colour = red blue\nvolume = 9\n");
    EXPECT_TRUE(log.has("colour: ignored unknown setting"));
    EXPECT_EQ(r.vals[1], 9);
    // The unknown line is skipped to its end, both words of its value included: 18 characters,
    // plus 11 for the volume line.
    EXPECT_EQ(r.used, 29u);

    std::string text = "volume = 7\n[rev]\nmix = 3\n";
    r = restore(text);
    // Reading stops in front of the bracket, so the caller can handle the header itself.
    EXPECT_EQ(r.used, 11u);
    EXPECT_EQ(r.vals[1], 7);
    EXPECT_EQ(restore("[rev]\n").used, 0u);
    // The reverb's own reader continues after the header.
    char preset[48];
    int32_t rv[9];
    // The offset 17 passes the 11 characters of the volume line and the 6 of the header. In its
    // own section the reverb's names carry no "rev_" prefix, and its fallback preset name has a
    // capital.
    size_t used = rev_plugin_ops.restore(nullptr, preset, rv, text.data() + 17, text.size() - 17);
    EXPECT_EQ(used, 8u);
    EXPECT_EQ(rv[1], 3);
    EXPECT_STREQ(preset, "Default");
}

TEST(SettingsText, PrintAndScanValues)
{
    char t[48];
    settings_printval(&stub, 1, 7, t);
    EXPECT_STREQ(t, "007");
    settings_printval(&stub, 0, 0, t);
    EXPECT_STREQ(t, "Grand_piano");
    settings_printval(&stub, 9, 12, t);  // the saturation has no printval: its value name
    EXPECT_STREQ(t, "soft_66");
    settings_printval(&stub, 16, 64, t);  // the reverb's own
    EXPECT_STREQ(t, "1.00 s");
    settings_printval(&stub, 19, 5, t);
    EXPECT_STREQ(t, "005");

    // Scanning is more lenient than restoring a file: 300 and -5 are clamped to 127 and 0 where
    // the file reader reports an error. Patch names must match in case, while the reverb accepts
    // "LARGE". A failed scan leaves the value as it was, here -1.
    const struct {
        int32_t ctl;
        const char *text;
        int ok;
        int32_t val;
    } scans[] = {{1, "300", 1, 127}, {1, "-5", 1, 0}, {1, "42", 1, 42}, {1, "loud", 0, -1},
                 {0, "Strings", 1, 1}, {0, "strings", 0, -1}, {14, "40", 1, 11}, {13, "LARGE", 1, 2},
                 {9, "med_30", 1, 4}, {20, "1", 0, -1}};
    for (const auto &s : scans) {
        int32_t v = -1;
        EXPECT_EQ(settings_scanval(&stub, s.ctl, &v, s.text), s.ok) << s.ctl << " " << s.text;
        EXPECT_EQ(v, s.val) << s.ctl << " " << s.text;
    }
}

}  // namespace
