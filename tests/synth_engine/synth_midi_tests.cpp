// MIDI input and the instance: the byte parser, note allocation and stealing, hold, tuning and
// scale messages, channel settings, the effects' routing, long blocks and the failed state.
#include <gtest/gtest.h>

#include <string>

#include "synth/tone_tables.h"
#include "synth_fixture.h"

namespace {

// A release of 0.25 s keeps released notes in their lists for a while.
const char *slow_release = "patch 0 {\nlayer a {\nwav sine\nvol.rtime 67\nvol.rlevel -127\n}\n}\n";

struct MidiTest : SynthTest {
    int count(int c) const
    {
        int n = 0;
        for (synth_note *nt = s->chan[c].notes; nt; nt = nt->next)
            n++;
        return n;
    }
    std::vector<int> keys(int c, int state = -1) const
    {
        std::vector<int> k;
        for (synth_note *nt = s->chan[c].notes; nt; nt = nt->next)
            if (state < 0 || nt->state == state)
                k.push_back(nt->key);
        return k;
    }
    void sysex(const std::vector<int> &b)
    {
        std::vector<uint8_t> m(b.begin(), b.end());
        synth_plugin_ops.midi(s, m.data(), m.size());
    }
    fp20_t pitch_base(const synth_note *nt) const { return nt->voice[0]->pars[PARS_IDX(PAR_PITCH, COL_BASE)]; }
};

TEST_F(MidiTest, ParserRunningStatusRealTimeAndSystemMessages)
{
    open(sine_bank(slow_release));
    midi({0x90, 0x3C, 0x40, 0x3E, 0x40});  // running status
    EXPECT_EQ(keys(0), (std::vector<int>{0x3E, 0x3C}));
    midi({0x91, 0x30, 0xF8, 0x40});  // a clock byte inside a message
    EXPECT_EQ(keys(1), (std::vector<int>{0x30}));
    // A 600-byte system-exclusive message is dropped; its F7 restores the running status (91).
    std::vector<int> big(600, 0x11);
    big[0] = 0xF0;
    big.push_back(0xF7);
    big.insert(big.end(), {0x31, 0x40});
    sysex(big);
    EXPECT_EQ(keys(1), (std::vector<int>{0x31, 0x30}));
    // A system common byte mutes data bytes until the next status byte.
    midi({0xF2, 0x32, 0x40, 0x92, 0x33, 0x40});
    EXPECT_EQ(keys(1).size(), 2u);
    EXPECT_EQ(keys(2), (std::vector<int>{0x33}));
    // A message split over two calls.
    midi({0x93, 0x34});
    midi({0x40});
    EXPECT_EQ(keys(3), (std::vector<int>{0x34}));
    EXPECT_EQ(notes(), 6);
}

TEST_F(MidiTest, NoteOffReleasesTheNewestKeyDownNoteOnly)
{
    open(sine_bank(slow_release));
    midi({0x90, 60, 100, 0x90, 60, 90});
    midi({0x90, 60, 0});
    ASSERT_EQ(keys(0, NOTE_RELEASED).size(), 1u);
    EXPECT_EQ(s->chan[0].notes->state, NOTE_RELEASED);
    EXPECT_EQ(s->chan[0].notes->vel, 90);
    midi({0x80, 60, 0});
    EXPECT_EQ(keys(0, NOTE_RELEASED).size(), 2u);
    midi({0x80, 60, 0, 0x80, 61, 0});  // nothing left to release
    render(12000 + 256);
    EXPECT_EQ(notes(), 0);
}

TEST_F(MidiTest, HoldPedalsKeepReleasedNotesUntilLifted)
{
    for (int cc : {64, 65}) {
        open(sine_bank(slow_release));
        midi({0xB0, cc, 127, 0x90, 60, 100, 0x80, 60, 0});
        EXPECT_EQ(keys(0, NOTE_HELD), (std::vector<int>{60})) << cc;
        midi({0xB0, cc, 0});
        EXPECT_EQ(keys(0, NOTE_RELEASED), (std::vector<int>{60})) << cc;
        close();
    }
}

TEST_F(MidiTest, SixtyFifthNoteStealsTheOldestOfTheBusiestChannel)
{
    open(sine_bank(slow_release));
    for (int k = 0; k < 32; k++)
        midi({0x90, 20 + k, 100, 0x91, 20 + k, 100});
    EXPECT_EQ(notes(), 64);
    midi({0x92, 100, 100});
    EXPECT_EQ(notes(), 64);
    EXPECT_EQ(count(0), 31);
    EXPECT_EQ(keys(0).back(), 21) << "channel 0's oldest, key 20, is gone";
    EXPECT_EQ(count(1), 32);
    midi({0x92, 101, 100});
    EXPECT_EQ(count(0), 31);
    EXPECT_EQ(count(1), 31);
    EXPECT_EQ(s->stolen, 2);
    // Every note ends: the steals are reported once.
    for (int c = 0; c < 3; c++)
        midi({0xB0 | c, 64, 0});
    for (int c = 0; c < 3; c++)
        for (int k = 0; k < 128; k++)
            midi({0x80 | c, k, 0});
    render(12000 + 256);
    EXPECT_EQ(notes(), 0);
    EXPECT_EQ(s->stolen, 0);
    std::string l = log();
    EXPECT_NE(l.find("64 notes reached, dropping\n"), std::string::npos) << l;
    EXPECT_EQ(l.find("64 notes reached, dropping\n"), l.rfind("64 notes reached, dropping\n"));
    EXPECT_NE(l.find("killed chan = 0x0, key = 0x14, vel = 0x64\n"), std::string::npos);
    EXPECT_NE(l.find("max polyphony reached, killed 2 notes\n"), std::string::npos);
}

// Four layers with every envelope running, every base gliding and the weight gliding hold 16
// events each: 64 such notes need the whole event pool, and the engine keeps playing.
TEST_F(MidiTest, EventPoolHoldsEveryEventAtFullPolyphony)
{
    std::string lay = "wav sine\nshape 0 127 127 127\nmod.cut.base 10\ncat.res.base 10\n";
    for (const char *row : {"pitch", "vol", "cut", "res", "pan"})
        lay += std::string(row) + ".atime 100\n";
    std::string conf = "patch 0 {\n";
    for (const char *name : {"a", "b", "c", "d"})
        conf += "layer " + std::string(name) + " {\n" + lay + "}\n";
    open(sine_bank(conf + "}\n"));
    for (int c = 0; c < 16; c++)
        midi({0xB0 | c, 2, 100});
    for (int k = 0; k < 64; k++)
        midi({0x90 | (k % 16), 30 + k, 100});
    for (int c = 0; c < 16; c++)
        midi({0xE0 | c, 0, 0x50, 0xB0 | c, 11, 90, 0xB0 | c, 10, 20, 0xB0 | c, 1, 90, 0xD0 | c, 70, 0xB0 | c, 2, 50});
    EXPECT_EQ(s->hooks.used, SYNTH_NTONES * 16);
    render(2048);
    EXPECT_FALSE(aplug_failed());
    EXPECT_GT(peak(render(256).l), 0);
}

TEST_F(MidiTest, SingleNoteTuningChangesLaterNotes)
{
    open(sine_bank(slow_release));
    midi({0x90, 60, 100});
    // Keys 60 and 62 to 60.5 and 61 semitones: 2 entries, 16 bytes.
    sysex({0xF0, 0x7F, 0x00, 0x08, 0x02, 0x00, 2, 60, 60, 0x40, 0x00, 62, 61, 0, 0, 0xF7});
    EXPECT_EQ(s->keytun[60], FP20_ONE / 2);
    EXPECT_EQ(s->keytun[62], -FP20_ONE);
    EXPECT_EQ(pitch_base(s->chan[0].notes), 60 * FP20_ONE) << "a sounding note keeps its pitch";
    midi({0x91, 60, 100, 0x91, 62, 100});
    EXPECT_EQ(pitch_base(s->chan[1].notes), 61 * FP20_ONE);
    EXPECT_EQ(pitch_base(s->chan[1].notes->next), 60 * FP20_ONE + FP20_ONE / 2);
    // 15 bytes for 2 entries: refused with its size.
    sysex({0xF0, 0x7F, 0x00, 0x08, 0x02, 0x00, 2, 64, 1, 0, 0, 65, 1, 0, 0xF7});
    EXPECT_EQ(s->keytun[64], 0);
    EXPECT_NE(log().find("wrong tuning sysex size, len = 15, count = 2\n"), std::string::npos);
}

TEST_F(MidiTest, ScaleModulationAndPerNoteRetuning)
{
    open(sine_bank(slow_release));
    // Scale deviations of pitch class i: +i/16 semitone (64 semitones + i x 1024/16384).
    std::vector<int> m = {0xF0, 0x7D, 0x00, 0x0E, 0x01};
    for (int i = 0; i < 12; i++)
        m.insert(m.end(), {64, (i * 1024) >> 7, 0});
    m.push_back(0xF7);
    sysex(m);
    auto dev = [](int pc) { return pc * FP20_ONE / 16; };
    EXPECT_EQ(s->scale[2], dev(2));
    midi({0x90, 62, 100});
    EXPECT_EQ(pitch_base(newest(0)), 62 * FP20_ONE + dev(2));
    sysex({0xF0, 0x7D, 0x00, 0x0E, 0x02, 7, 0xF7});  // modulation up to key 7
    EXPECT_EQ(s->drift, dev(7));
    midi({0x90, 62, 100});
    EXPECT_EQ(pitch_base(newest(0)), 62 * FP20_ONE + dev(7) + dev(7));
    sysex({0xF0, 0x7D, 0x00, 0x0E, 0x04, 5, 0xF7});  // reset to key 5
    EXPECT_EQ(s->drift, dev(5));
    midi({0x90, 3, 100});
    EXPECT_EQ(pitch_base(newest(0)), 3 * FP20_ONE + dev(10) + dev(5));
    sysex({0xF0, 0x7D, 0x00, 0x0E, 0x03, 12, 0xF7});  // out of range: ignored
    EXPECT_EQ(s->modkey, 5);
    EXPECT_NE(log().find("Mod-down out of range\n"), std::string::npos);
    // Per-note tuning retunes a sounding note (after its glide), per-note velocity its level.
    synth_note *nt = newest(0);
    sysex({0xF0, 0x7D, 0x00, 0x0E, 0x06, 0, 3, 4, 0x40, 0, 0xF7});  // key 3 to 4.5 semitones
    EXPECT_EQ(nt->tun, FP20_ONE + FP20_ONE / 2);
    EXPECT_EQ(pitch_base(nt), 3 * FP20_ONE + dev(10) + dev(5) + FP20_ONE + FP20_ONE / 2);
    sysex({0xF0, 0x7D, 0x00, 0x0E, 0x05, 0, 3, 64, 0xF7});
    EXPECT_EQ(nt->vel, 64);
    sysex({0xF0, 0x7D, 0x00, 0x0E, 0x05, 16, 3, 10, 0xF7});  // channel 16 does not exist
    EXPECT_EQ(nt->vel, 64);
}

// Every pitch class at about +64 semitones, then modulations in one direction: the drift stops at its
// bound instead of growing without end, and the highest key's pitch sum stays exact.
TEST_F(MidiTest, DriftIsBoundedSoNotePitchesCannotOverflow)
{
    open(sine_bank(slow_release));
    std::vector<int> scale = {0xF0, 0x7D, 0x00, 0x0E, 0x01};
    scale.insert(scale.end(), 36, 0x7F);
    scale.push_back(0xF7);
    sysex(scale);
    const fp20_t top = ((127 << 14) + (127 << 7) + 127) * 64 - 64 * FP20_ONE;
    EXPECT_EQ(s->scale[0], top);
    for (int kind : {0x02, 0x03}) {
        for (int i = 0; i < 33; i++)
            sysex({0xF0, 0x7D, 0x00, 0x0E, kind, 0, 0xF7});
        const fp20_t bound = kind == 0x02 ? SYNTH_DRIFTMAX : -SYNTH_DRIFTMAX;
        EXPECT_EQ(s->drift, bound);
        midi({0x90, 127, 127});
        EXPECT_EQ(pitch_base(newest(0)), 127 * FP20_ONE + top + bound);
        midi({0x80, 127, 0});
    }
}

TEST_F(MidiTest, GeneralMidiResetAndMasterVolume)
{
    open(sine_bank(std::string(slow_release) + "patch 5 {\nlayer a {\nwav sine\n}\n}\n"));
    midi({0xC0, 5, 0xB0, 7, 100, 0xB0, 7, 100, 0x90, 60, 100});
    EXPECT_EQ(reports, (std::vector<std::pair<int32_t, int32_t>>{{0, 5}, {1, 100}, {1, 100}}));
    reports.clear();
    sysex({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
    EXPECT_EQ(notes(), 0);
    EXPECT_EQ(s->chan[9].program, 127);
    EXPECT_EQ(s->chan[10].program, 127);
    EXPECT_EQ(s->chan[0].program, 0);
    EXPECT_EQ(s->chan[0].vol, 127);
    ASSERT_EQ(reports.size(), 80u);
    using Reports = std::vector<std::pair<int32_t, int32_t>>;
    Reports first(reports.begin(), reports.begin() + 5);
    EXPECT_EQ(first, (Reports{{2, 64}, {1, 127}, {3, 64}, {4, 64}, {0, 0}}));
    EXPECT_EQ(reports[9 * 5 + 4], (std::pair<int32_t, int32_t>{9 * 5 + 0, 127}));  // channel 9 plays drum keys
    midi({0x90, 60, 100});
    int32_t base = newest(0)->voice[0]->pars[PARS_IDX(PAR_VOL, COL_BASE)];
    sysex({0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 109, 0xF7});  // master 109 - 136 = -27 steps
    EXPECT_EQ(s->master, -27);
    EXPECT_EQ(newest(0)->voice[0]->pars[PARS_IDX(PAR_VOL, COL_BASE)], base - 18 * FP20_ONE);
}

TEST_F(MidiTest, ChannelSettingsResetAndMissingPatches)
{
    open(sine_bank("patch 0 {\nlayer a {\nwav sine\n}\n}\n"
                   "wav high {\nmap key = 100:127 {\ndata \"sine.raw\"\n}\n}\npatch 2 {\nlayer a {\nwav high\n}\n}\n"));
    midi({0xB0, 91, 127, 0xB0, 93, 0, 0x90, 60, 100});
    tone *t = newest(0)->voice[0];
    EXPECT_EQ(t->rev, FP27_ONE);
    EXPECT_EQ(t->cho, synth_level(STEPS_FLOOR));
    int32_t vol = t->pars[PARS_IDX(PAR_VOL, COL_BASE)];
    midi({0xB0, 7, 109});
    EXPECT_EQ(t->pars[PARS_IDX(PAR_VOL, COL_BASE)], vol - 18 * FP20_ONE);
    midi({0xB0, 10, 30, 0xB0, 64, 127});
    synth_chan_reset(s, 0);
    EXPECT_EQ(notes(), 0);
    const synth_chan &ch = s->chan[0];
    EXPECT_EQ(ch.vol, 109);
    EXPECT_EQ(ch.pan, 30);
    EXPECT_EQ(ch.rev, 127);
    EXPECT_EQ(ch.hold, 0);
    EXPECT_EQ(ch.expr, 127);
    EXPECT_EQ(ch.bend, 8192);
    // No patch for program 1: stored, and its notes are ignored.
    midi({0xC0, 1, 0x90, 60, 100});
    EXPECT_EQ(ch.program, 1);
    EXPECT_EQ(notes(), 0);
    // A note for which no zone answers still counts until the next block.
    midi({0xC0, 2, 0x90, 60, 100});
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(newest(0)->voice[0], nullptr);
    render(16);
    EXPECT_EQ(notes(), 0);
}

TEST_F(MidiTest, BreathReplacesVelocityAndMovesTheWeight)
{
    open(sine_bank("patch 0 {\nlayer a {\nwav sine\nshape 0 127 127 127\n}\n}\n"));
    midi({0xB0, 2, 64, 0x90, 60, 127});
    synth_note *nt = newest(0);
    EXPECT_EQ(nt->vel, 64);
    EXPECT_EQ(nt->breath, 64);
    EXPECT_EQ(nt->voice[0]->weight, 64 * (FP27_ONE / 127));
    midi({0xB0, 2, 127});
    EXPECT_EQ(nt->voice[0]->weight, FP27_ONE);
    EXPECT_EQ(nt->breath, 127);
    midi({0xB0, 64, 127, 0xB0, 2, 10});  // hold stops the note following breath
    EXPECT_EQ(nt->voice[0]->weight, FP27_ONE);
}

TEST_F(MidiTest, DrumKeysIgnoreNoteOffUntilTheirCutKey)
{
    open(sine_bank("drumkey 42 {\nckey 46\nlayer a {\nwav sine\n}\n}\ndrumkey 46 {\nlayer a {\nwav sine\n}\n}\n"));
    midi({0xC9, 127, 0x99, 46, 100, 0x89, 46, 0});
    EXPECT_EQ(keys(9), (std::vector<int>{46}));
    EXPECT_EQ(newest(9)->state, NOTE_RELEASED);
    EXPECT_EQ(newest(9)->voice[0]->pars[PARS_IDX(PAR_PITCH, COL_BASE)], 64 * FP20_ONE) << "drum keys keep their pitch";
    midi({0x99, 42, 100});
    EXPECT_EQ(keys(9), (std::vector<int>{42})) << "the cut key ends the open note";
}

TEST_F(MidiTest, SaturationPatchesSoundThroughTheEffect)
{
    open(sine_bank("patch 0 {\nfx sat {\n}\nlayer a {\nwav sine\noutput fx\n}\n}\n"));
    dry();
    fx_instance *sat = s->fx[FX_SAT];
    EXPECT_GT(sat->vol_gain, 0);
    EXPECT_EQ(sat->vol_level, voltab[127 - 9 + 359] >> 20);
    midi({0x90, 69, 127});
    EXPECT_EQ(newest(0)->voice[0]->rev, 0) << "the saturation carries the sends";
    Stereo o = render(9600);
    EXPECT_GT(peak(o.l, 4800), 1 << 24);
    EXPECT_EQ(o.l, o.r);
    midi({0xB0, 7, 0});
    EXPECT_EQ(sat->vol_level, 0);
}

TEST_F(MidiTest, LongBlocksRenderInChunks)
{
    std::vector<int32_t> whole, parts;
    for (int pass = 0; pass < 2; pass++) {
        open(sine_bank(slow_release), 8, 64);
        midi({0xB0, 1, 100, 0x90, 69, 127, 0x90, 76, 90});
        Stereo o = render(4096, pass == 0 ? 1000 : 64);
        (pass == 0 ? whole : parts) = o.l;
        EXPECT_EQ(o.r.size(), 4096u);
        close();
    }
    EXPECT_EQ(whole, parts);
    EXPECT_GT(peak(whole, 3500), 1 << 24);
}

TEST_F(MidiTest, FailedEngineStaysSilent)
{
    open(sine_bank(slow_release));
    midi({0x90, 69, 127});
    render(256);
    aplug_set_failed();
    Stereo o = render(256);
    EXPECT_EQ(peak(o.l), 0);
    midi({0x90, 70, 127});
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(synth_plugin_ops.init(&host, this), nullptr);
    EXPECT_EQ(synth_plugin_ops.start(s, 8, 256), 0);
    close();  // stop, done and unload still release everything
    EXPECT_FALSE(aplug_failed());
}

}  // namespace
