/*
 * Feeds configuration texts to the sound bank reader and checks the message it gives or the values
 * it stored. Apart from the test for missing files, everything goes through load(), whose returned
 * string is compared whole, path and line number included; an empty string means the text was
 * accepted. The tests then look into the tables the reader fills: conf_patches, conf_drumkeys,
 * conf_wavemaps and the linked wavemap_list. These outlive a load, so the tests that compare
 * several independent texts free them in between.
 */
#include <gtest/gtest.h>

#include <string>

#include "bank_fixture.h"
#include "utils/appdata.h"

namespace {

// The start of a message about the top file. A line number follows where the reader was at a
// definite line; errors found at the end of the text and the limit on waves come without one.
const std::string P = "data/midisyn.conf: ";

// A patch with one layer holding the given lines.
std::string in_layer(const std::string &lines) { return "patch 1 {\nlayer a {\n" + lines + "}\n}\n"; }

const std::string one_wave = "wav w {\nmap {\ndata \"w.raw\"\n}\n}\n";

TEST_F(BankTest, ConfigurationTexts)
{
    // Two limits meet in a quoted name. A string of 257 characters still gets through the lexer
    // and is refused as a patch name, while one of 258 is refused by the lexer itself. The name's
    // own limit is 47, tested further down.
    const std::string s257(257, 's'), s258(258, 's');
    struct {
        std::string text;
        std::string error;  // "" accepted
    } cases[] = {
        // Layout, lexer and end of text.
        {"", ""},
        {"# only a comment\n\n   \t\r\n", ""},
        {"# no final newline", P + "bad lexer state\n"},
        {"patch 1 {\n}", ""},
        {"patch 1 {\n}\npatch 1", P + "bad lexer state\n"},
        {"patch 1 {\n", P + "stack not empty\n"},
        {"patch 1 {\nckey\n}\n", P + "2: number expected\n"},
        {"patch -3 {\n}\n", P + "1: patch not in 0..127 range\n"},
        {"patch - 3 {\n}\n", P + "1: decimal expected after '-'\n"},
        {"patch 4294967296 {\n}\n", P + "1: overflow in decimal\n"},
        {"patch 4294967295 {\n}\n", P + "1: patch not in 0..127 range\n"},  // wraps to -1
        {"abcdefghijklmnopq\n", P + "1: definition expected\n"},
        {"abcdefghijklmnopqr\n", P + "1: identifier too long\n"},
        {"Patch 1 {\n}\n", P + "1: definition expected\n"},
        {"\n\n  @\n", P + "3: character doesn't start any token\n"},
        {"patch 1 \"a \\\" b \\\\ c\" {\n}\n", ""},
        {"patch 1 \"a\nb\" {\n}\nbad\n", P + "3: definition expected\n"},  // newline in a string counts no line
        {"patch 1 \"a\\q\" {\n}\n", P + "1: unknown escape sequence\n"},
        {"patch 1 \"" + s257 + "\" {\n}\n", P + "1: patch name too long\n"},
        {"patch 1 \"" + s258 + "\" {\n}\n", P + "1: string too long\n"},
        {"patch 1 \"" + std::string(47, 'n') + "\" {\n}\n", ""},
        {"patch 1 \"" + std::string(48, 'n') + "\" {\n}\n", P + "1: patch name too long\n"},
        {"patch 1\n{\n}\n", P + "1: '{' expected\n"},
        {"drumkey 128 {\n}\n", P + "1: key not in 0..127 range\n"},
        {"drumkey x {\n}\n", P + "1: number expected after 'patch'\n"},
        // Numbers.
        {in_layer("pitch.base 2.123456\n"), ""},
        {in_layer("pitch.base 2.1234567\n"), P + "3: overflow in frac part\n"},
        {in_layer("pitch.base 2048.0\n"), P + "3: overflow in integer part\n"},
        {in_layer("pitch.base 257\n"), P + "3: number not in -256..256 range\n"},
        {in_layer("pitch.base\n"), P + "3: number not in -256..256 range\n"},
        {in_layer("pitch.base 1/0\n"), P + "3: divisor not in 1..128 range\n"},
        {in_layer("pitch.base 1/129\n"), P + "3: divisor not in 1..128 range\n"},
        {in_layer("pitch.base 2.5/2\n"), P + "3: endline expected\n"},
        {in_layer("pitch.base 2 3\n"), P + "3: endline expected\n"},
        // Layer statements.
        {in_layer("vol.lfoticks 9600\n"), ""},
        {in_layer("vol.lfoticks 9601\n"), P + "3: lfo ticks out of range\n"},
        {in_layer("vol.lfotype wobble\n"), P + "3: no such lfo type\n"},
        {in_layer("vol.lfotype 3\n"), P + "3: lfo type expected\n"},
        {in_layer("atime.vol 1\n"), P + "3: parameter not implemented\n"},
        {in_layer("vol base 1\n"), P + "3: '.' expected\n"},
        {in_layer("vol.pan 1\n"), P + "3: modulator not implemented\n"},
        // vel -> vol base takes the default slot again; three new ones fill the eight, a fourth does not fit.
        {in_layer("vel.vol.base 1\nkey.cut.base 1\nmod.pan.base 1\nexpr.res.lfo 1\ncat.cut.base 1\n"),
         P + "7: too many controls\n"},
        {in_layer("shape 0 10 20 127\n"), ""},
        {in_layer("shape 0 30 20 127\n"), P + "3: bad shape definition\n"},
        {in_layer("shape 0 10 20 128\n"), P + "3: not a number in 0..127 range\n"},
        {in_layer("filt notch\n"), P + "3: wrong filter type\n"},
        {in_layer("release soon\n"), P + "3: wrong release type\n"},
        {in_layer("output side\n"), P + "3: wrong output destination\n"},
        {in_layer("output fx\n"), P + "3: no fx for this patch\n"},
        {in_layer("wav nothing\n"), P + "3: no such wave\n"},
        {in_layer("wav map\n"), P + "3: name expected\n"},
        {in_layer("wav a b\n"), P + "3: endline expected after name\n"},
        {in_layer("colour 3\n"), P + "3: '}' expected\n"},
        {one_wave + "patch 1 {\nlayer a {\nwav w\n}\nlayer b {\nwav w\n}\nlayer c {\nwav w\n}\n"
                    "layer d {\nwav w\n}\nlayer e {\n}\n}\n",
         P + "19: too many layers\n"},
        // Patch statements and effects.
        {"patch 1 {\ntempo 19\n}\n", P + "2: tempo out of range\n"},
        {"patch 1 {\nfx rev {\n}\n}\n", P + "2: unknown fx\n"},
        {"patch 1 {\nfx sat {\nlevel 100\nwave_shape atan\n}\nlayer a {\noutput fx\n}\n}\n", ""},
        {"patch 1 {\nfx sat {\nbrightness 1\n}\n}\n", P + "3: bad fx control name\n"},
        {"patch 1 {\nfx sat {\n3 1\n}\n}\n", P + "3: fx param or '}' expected\n"},
        {"patch 1 {\nfx sat {\nwave_shape square\n}\n}\n", P + "3: bad fx selector entry\n"},
        {"patch 1 {\nfx sat {\nwave_shape atan 2\n}\n}\n", P + "3: endline expected after name\n"},
        // Wave maps and zones.
        {"wav w {\nmap key = 0:63 {\ndata \"a.raw\"\n}\nmap key = 64 : 127 {\ndata \"b.raw\"\n}\n}\n", ""},
        {"wav w {\nmap key = 0:63 {\ndata \"a.raw\"\n}\nmap key = 32:95 {\ndata \"b.raw\"\n}\n}\n",
         P + "7: incompatible map ranges\n"},
        {"wav w {\nmap vel = 0:63 {\ndata \"a.raw\"\n}\nmap vel = 64:127 {\ndata \"b.raw\"\n}\n}\n", ""},
        {"wav w {\nmap {\ndata \"a.raw\"\n}\nmap {\ndata \"b.raw\"\n}\n}\n", P + "7: incompatible map ranges\n"},
        {"wav w {\nmap {\nloop 4\n}\n}\n", P + "4: 'data' path expected\n"},
        {"wav w {\nmap {\ndata \"a\"\ndata \"b\"\n}\n}\n", P + "4: map file already set\n"},
        {"wav w {\nmap key 3 {\n", P + "2: '=' expected\n"},
        {"wav w {\nmap key = 200 {\n", P + "2: not a number in 0..127 range\n"},
        {"wav w {\nmap pitch = 1 {\n", P + "2: '{' expected\n"},
        {"wav w {\npatch\n}\n", P + "2: '}' expected\n"},
        {"wav {\n}\n", P + "1: name expected after 'wav'\n"},
        {"wav w {\n}\n", ""},
        // Refused as unsafe or out of range.
        {"load \"../elsewhere.conf\"\n", P + "1: path leaves the bank's folder\n"},
        {"wav w {\nmap {\ndata \"/etc/passwd\"\n}\n}\n", P + "3: path leaves the bank's folder\n"},
        {"wav w {\nmap {\ndata \"x/../../y\"\n}\n}\n", P + "3: path leaves the bank's folder\n"},
        {"wav w {\nmap {\nloop -1\ndata \"a\"\n}\n}\n", P + "3: loop out of range\n"},
        {in_layer("delay -1\n"), P + "3: delay out of range\n"},
        {"patch 1 {\nfx sat {\nlevel 128\n}\n}\n", P + "3: fx value out of range\n"},
        {"patch 1 {\nfx sat {\nprehp -1\n}\n}\n", P + "3: fx value out of range\n"},
        {"load \"midisyn.conf\"\n", P + "1: load nested too deeply\n"},
        {"load 3\n", P + "1: string expected after 'load'\n"},
        {"load \"x\" y\n", P + "1: endline expected after 'load'\n"},
    };
    // The texts reuse the same names and numbers, such as wave "w" and patch 1, so each case must
    // start from empty tables. A rejected text can leave behind what it defined before its error,
    // so the cleanup runs whatever the outcome.
    for (auto &c : cases) {
        EXPECT_EQ(load(c.text), c.error) << c.text;
        patch_free_all();
        wavemap_free_all();
        // The failed state is cleared by hand, so that an error in one case is not carried into
        // the next.
        aplug_clear_failed();
    }
}

TEST_F(BankTest, NestedFilesReadRelativeToTheirFolderAndReportTheirOwnLines)
{
    // The path "deeper/more.conf" is resolved from data/inc, the folder of this file, and not from
    // data, the folder of the top file.
    file("data/inc/sub.conf", "wav sub {\n}\nload \"deeper/more.conf\"\n");
    file("data/inc/deeper/more.conf", "patch 2 {\n}\n\nbogus\n");
    EXPECT_EQ(load("wav top {\n}\nload \"inc/sub.conf\"\nwav after {\n}\n"),
              "data/inc/deeper/more.conf: 4: definition expected\n");
    // Reading stops at the error: nothing after it in any file was defined.
    ASSERT_NE(wavemap_list, nullptr);
    EXPECT_STREQ(wavemap_list->name, "top");
    ASSERT_NE(wavemap_list->next, nullptr);
    EXPECT_STREQ(wavemap_list->next->name, "sub");
    // "after" follows the load line in the top file, so its absence shows that the error ended the
    // outer files too.
    EXPECT_EQ(wavemap_list->next->next, nullptr);
    // Patch 2 was closed before the bad line, and what is complete by then is kept.
    EXPECT_NE(conf_patches[2], nullptr);
}

// A file that can't be read is treated more mildly than a bad text: a message goes to stderr, but
// the failed state stays unset. A missing nested file doesn't even stop the file that names it.
TEST_F(BankTest, MissingFilesAreReportedOnceAndLeaveTheEngineRunning)
{
    struct {
        // Whether the top file is written before loading. If not, the message names the system
        // folder as well; if so, only the nested file is missing.
        bool top;
        std::string error;
    } cases[] = {
        // The folder searched is named, so a bank in the wrong place is found quickly.
        {false, std::string(appdata_sysdir()) + "/Tandrel/Synth/" + P +
                    "can't read the sound bank; the internal synthesizer is silent\n"},
        {true, P + "3: can't read data/none.conf\n"},
    };
    // The case without a top file has to come first, because the second case writes that file and
    // the loop doesn't remove it.
    for (auto &c : cases) {
        if (c.top)
            file(CONF_BANK_PATH, "patch 3 {\n}\nload \"none.conf\"\npatch 4 {\n}\n");
        testing::internal::CaptureStderr();
        // conf_load is called directly under aplug_protect, so that its result can be checked next
        // to the exact text on stderr and the failed state.
        EXPECT_EQ(aplug_protect([] { conf_load(CONF_BANK_PATH); }), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.error);
        EXPECT_FALSE(aplug_failed());
        EXPECT_EQ(conf_patches[4] != nullptr, c.top);  // reading went on after the missing file
    }
}

// Tests both sides of the limit: 128 maps fill the table up to index 127, and a 129th is refused.
TEST_F(BankTest, WaveMapTableHoldsAtMost128Maps)
{
    std::string text;
    for (int i = 0; i < 128; i++)
        text += "wav w" + std::to_string(i) + " {\n}\n";
    EXPECT_EQ(load(text), "");
    EXPECT_STREQ(conf_wavemaps[127]->name, "w127");
    // Emptied so that the second text fills the table by itself and "extra" is the definition that
    // goes over the limit.
    wavemap_free_all();
    EXPECT_EQ(load(text + "wav extra {\n}\n"), "data/midisyn.conf: too many waves\n");
}

}  // namespace

namespace {

// The stored number as it is, without converting it back. Amounts that are kept unconverted have
// 20 fraction bits, so 1.0 is 1048576.
int32_t par(const patch *p, int layer, int row, int col) { return p->layer[layer].pars[PARS_IDX(row, col)]; }

// Compares raw stored numbers, because the reader converts some values on the way in and keeps
// others as written. A change of scale, rounding or slot order would alter the sound of a bank
// without any error message.
TEST_F(BankTest, StoredValues)
{
    ASSERT_EQ(load("wav first {\n}\nwav second {\n}\n"
                   "patch 9 \"Nine\" {\n"
                   "tempo 100\nckey 40\n"
                   "layer a {\n"
                   "wav second\n"
                   "vol.atime 0\nvol.dtime 127\nvol.base -200\nvol.rlevel -127.0\n"
                   "pitch.base -200\ncut.base 1/3\nres.lfo -1/3\npan.ilevel 2.5\n"
                   "vel.vol.base -200\n"
                   "pitch.lfotype gauss\npitch.lfoticks 24\n"
                   "filt bandrej\nrelease never\nshape 1 2 3 4\ndelay 12\n"
                   "}\n"
                   "layer unused {\nvol.base 5\n}\n"
                   "layer reopened {\ncut.base 7\nwav first\n}\n"
                   "}\n"),
              "");
    const patch *p = conf_patches[9];
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name, "Nine");
    // The tempo is stored as the length of a beat in microseconds: 60000000 / 100 = 600000.
    EXPECT_EQ(p->tempo, 600000);
    EXPECT_EQ(p->ckey, 40);
    // Waves are numbered in the order of their definition. "second" is used here because its index
    // 1 can't be mistaken for a zero left in place.
    EXPECT_EQ(p->layer[0].wav, 1);
    EXPECT_EQ(par(p, 0, PAR_VOL, COL_ATIME), -1);
    // This is (127 << 20) + 1, while the time 0 above is stored as -1, so times are not plain
    // scaled numbers.
    EXPECT_EQ(par(p, 0, PAR_VOL, COL_DTIME), 133169153);
    // Volume levels are converted, and -200 ends at the same number as the -127.0 of rlevel below.
    // The pitch base of -200 is merely scaled.
    EXPECT_EQ(par(p, 0, PAR_VOL, COL_BASE), -376438785);
    EXPECT_EQ(par(p, 0, PAR_VOL, COL_RLEVEL), -376438785);
    EXPECT_EQ(par(p, 0, PAR_PITCH, COL_BASE), -200 * 1048576);
    // A third of 1048576 is 349525.33, and the fraction is dropped. The negative third gives
    // -349525, so rounding goes towards zero and not down.
    EXPECT_EQ(par(p, 0, PAR_CUT, COL_BASE), 349525);
    EXPECT_EQ(par(p, 0, PAR_RES, COL_LFO), -349525);
    EXPECT_EQ(par(p, 0, PAR_PAN, COL_ILEVEL), 5 << 19);
    EXPECT_EQ(par(p, 0, PAR_PITCH, COL_LFOTYPE), 5);
    EXPECT_EQ(par(p, 0, PAR_PITCH, COL_LFOTICKS), 24);
    // The velocity dependency keeps its slot and takes the new amount unconverted.
    EXPECT_EQ(p->layer[0].dep[1].src, DEP_VEL);
    EXPECT_EQ(p->layer[0].dep[1].amount, -200 * 1048576);
    EXPECT_EQ(p->layer[0].filt, 4);
    EXPECT_EQ(p->layer[0].release, 1);
    EXPECT_EQ(p->layer[0].shape[3], 4);
    EXPECT_EQ(p->layer[0].delay, 12);
    // A layer block without "wav" stays unused: the next block opens it again, keeping its values.
    EXPECT_EQ(p->layer[1].wav, 0);
    EXPECT_EQ(par(p, 1, PAR_VOL, COL_BASE), 5 << 20);
    EXPECT_EQ(par(p, 1, PAR_CUT, COL_BASE), 7 << 20);
    // Three layer blocks were written but only two slots are taken, since the block without a wave
    // gave its slot to the next.
    EXPECT_EQ(p->layer[2].wav, LAYER_WAV_NONE);
}

TEST_F(BankTest, EffectValuesStartFromTheEffectDefaults)
{
    ASSERT_EQ(load("patch 2 {\nfx sat {\nprelp 5\n}\n}\n"), "");
    const patch *p = conf_patches[2];
    EXPECT_EQ(p->fx, PATCH_FX_SAT);
    // Only the third value comes from the text. The others are the defaults that fake_sat.cpp
    // reports, where prelp would be 117.
    const int32_t expect[5] = {127, 38, 5, 117, 2};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(p->fxval[i], expect[i]) << i;
}

// The second patch 5 takes nothing over from the first: its ckey is -1 and not 3, and its name is
// the one made from the number, "p005".
TEST_F(BankTest, LaterDefinitionReplacesTheEarlierOne)
{
    ASSERT_EQ(load("patch 5 \"first\" {\nckey 3\n}\npatch 5 {\n}\ndrumkey 36 {\n}\n"), "");
    EXPECT_STREQ(conf_patches[5]->name, "p005");
    EXPECT_EQ(conf_patches[5]->ckey, -1);
    EXPECT_STREQ(conf_drumkeys[36]->name, "k036");
    // The fixture's leak check shows the first patch 5 was freed.
}

// The zones are written in the reverse of the expected order, so keeping them as read would fail.
// They are sorted by key range first and by velocity range within the same keys.
TEST_F(BankTest, ZonesAreKeptInOrder)
{
    ASSERT_EQ(load("wav w {\n"
                   "map key = 64:127 {\ndata \"hi.raw\"\n}\n"
                   "map key = 0:63 vel = 64:127 {\ndata \"lo_loud.raw\"\npitch 60\nvol 100.5\n}\n"
                   "map key = 0:63 vel = 0:63 {\ndata \"lo_soft.raw\"\n}\n"
                   "}\n"),
              "");
    const char *order[] = {"data/lo_soft.raw", "data/lo_loud.raw", "data/hi.raw"};
    // The walk starts at the root and follows only the right links, so it also fixes the shape:
    // the lowest zone is the root and the others hang to its right.
    const wave *z = wavemap_list->waves;
    for (const char *name : order) {
        ASSERT_NE(z, nullptr);
        EXPECT_STREQ(z->data, name);
        z = z->right;
    }
    EXPECT_EQ(z, nullptr);
    const wave *loud = wavemap_list->waves->right;
    EXPECT_EQ(loud->pitch, 60 << 20);
    // 100.5 with 20 fraction bits. A zone's volume is kept as written, unlike a layer's volume
    // levels.
    EXPECT_EQ(loud->vol, (100 << 20) + (1 << 19));
    // The text sets no rnd range, so the zone covers all of 0 to 127.
    EXPECT_EQ(loud->rnd[0], 0);
    EXPECT_EQ(loud->rnd[1], 127);
}

}  // namespace
