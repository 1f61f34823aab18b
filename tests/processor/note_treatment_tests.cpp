// MIDI in -> MIDI out of the note treatment: each note retuned on its own output channel, with its
// position code, bend, breath and note; the roads of note-off, bend, controllers and the position code.
#include <cmath>
#include <functional>

#include "notes_fixture.h"
#include "processor/note_messages.h"
#include "processor/pitch.h"
#include "state/parameters.h"

namespace {

// One row of the table test. A fresh Processor gets setup, then the messages of before, then those
// of in; the output of in alone must equal expected, byte for byte and in order. An empty expected
// therefore claims that nothing is sent, not that nothing is checked.
struct Case {
  const char* name;
  std::function<void(Processor&)> setup;  // may be empty
  Messages before;                        // treated first, results not compared
  Messages in;
  Messages expected;
};

const Bytes C4{0x90, 60, 100}, E4{0x90, 64, 100}, G4{0x90, 67, 100};
constexpr int centre = 8192, fifth = 8192 + 80, major_third = 8192 - 560;

// A sender's note-on group on its channel 2: the fifth above 60 played on its channel 4, key 62.
const Messages received_fifth = {{0xB2, 14, 3}, {0xB2, 21, 127}, {0xB2, 22, 1},  {0xB2, 23, 0},  {0xB2, 24, 0},
                                 {0xB2, 53, 0}, {0xB2, 54, 0},   {0xB2, 55, 0},  {0xB2, 56, 0},  {0xB2, 15, 4},
                                 {0xB2, 35, 62}, {0xB2, 41, 1},  {0xE2, 80, 64}, {0xB2, 2, 100}, {0x92, 67, 100}};
// The same fifth in 13 bytes: header, channel 2, eight exponents (127 is -1), end byte. This form
// has no field for the sender's channel and key, so the note is known by the channel and key it
// arrives on, 2 and 67. The bend is 64 * 128 + 80 = 8272.
const Messages sysex_fifth = {{0xF0, 0x7E, 0x01, 0x02, 127, 1, 0, 0, 0, 0, 0, 0, 0xF7}, {0xE2, 80, 64},
                              {0xB2, 2, 100}, {0x92, 67, 100}};

// The first row spells its group out in bytes, which also pins the layout that on_group() builds
// for the later rows. Positions are exponents of 2, 3, 5 and so on: {-1, 1} is 3/2, {-2, 0, 1} is
// 5/4, {-6, 4} is 81/64. The first argument of on_group() and off_group() is the output channel, 0
// for the first sounding note and 1 for the second; the next two are the identity by which a
// note-off finds the note.
const Case cases[] = {
    {"single note",
     {},
     {},
     {C4},
     {{0xB0, 14, 3}, {0xB0, 21, 0}, {0xB0, 22, 0}, {0xB0, 23, 0}, {0xB0, 24, 0}, {0xB0, 53, 0}, {0xB0, 54, 0},
      {0xB0, 55, 0}, {0xB0, 56, 0}, {0xB0, 15, 0}, {0xB0, 35, 60}, {0xB0, 41, 1}, {0xE0, 0, 64}, {0xB0, 2, 100},
      {0x90, 60, 100}}},
    {"a fifth above a sounding note is 3/2 on the next channel", {}, {C4}, {G4},
     on_group(1, 0, 67, {-1, 1}, 1, fifth, 100, 67)},
    {"major triad: the third is 5/4", {}, {C4}, {E4}, on_group(1, 0, 64, {-2, 0, 1}, 1, major_third, 100, 64)},
    {"major triad: the fifth", {}, {C4, E4}, {G4}, on_group(2, 0, 67, {-1, 1}, 1, fifth, 100, 67)},
    {"fixed temperament (Pythagore): E is 81/64", [](Processor& p) { p.tuning1->temperament = 7; }, {}, {E4},
     on_group(0, 0, 64, {-6, 4}, 1, 8192 + 320, 100, 64)},
    {"a second note-on of a sounding key ends it", {}, {C4}, {C4}, off_group(0, 0, 60, 60)},
    {"without the toggle a duplicate is refused", [](Processor& p) { p.tuning1->opt_pre_filter = 0; }, {C4}, {C4},
     {}},
    {"note-off", {}, {C4}, {{0x80, 60, 64}}, off_group(0, 0, 60, 60)},
    {"note-on of velocity 0 is a note-off", {}, {C4}, {{0x90, 60, 0}}, off_group(0, 0, 60, 60)},
    {"note-on of velocity 0 is held like a note-off", [](Processor& p) { p.tuning1->hold = 1; }, {C4},
     {{0x90, 60, 0}}, {}},
    {"note-off of a key that does not sound", {}, {}, {{0x80, 61, 0}}, {}},
    {"out of output channels",
     [](Processor& p) { p.tuning1->ch_out_min = p.tuning1->ch_out_max = 3; },
     {C4},
     {E4},
     {}},
    {"position code by controllers: the sender's position and identity",
     {},
     {},
     received_fifth,
     on_group(0, 4, 62, {-1, 1}, 1, fifth, 100, 67)},
    {"position code by controllers: the note-off by identity",
     {},
     received_fifth,
     {{0xB2, 14, 3}, {0xB2, 15, 4}, {0xB2, 35, 62}, {0xB2, 2, 0}, {0x82, 67, 127}},
     off_group(0, 4, 62, 67)},
    {"position code by SysEx", {}, {}, sysex_fifth, on_group(0, 2, 67, {-1, 1}, 1, fifth, 100, 67)},
    {"position code by SysEx: the receiver's note-off ends that note",
     {},
     sysex_fifth,
     {{0xB2, 2, 0}, {0x82, 67, 127}},
     Messages{{0xB0, 2, 0}} + off_group(0, 2, 67, 67)},
    {"SysEx position code of the wrong length is ignored", {},
     {{0xF0, 0x7E, 0x01, 0x00, 1, 1, 0, 0, 0, 0, 0, 0xF7}}, {C4},
     on_group(0, 0, 60, {0}, 1, centre, 100, 60)},
    {"bend after a note follows it on its channel", {}, {C4}, {{0xE0, 0, 80}}, {{0xE0, 0, 80}}},
    {"bend before a note is part of the note", {}, {{0xE0, 0, 72}}, {C4},
     on_group(0, 0, 60, {0}, 1, 8192 + 1024, 100, 60)},
    {"breath and volume go to the note's channel", {}, {C4, E4}, {{0xB0, 2, 90}, {0xB0, 7, 80}},
     {{0xB1, 2, 90}, {0xB1, 7, 80}}},
    {"breath or volume before any note goes nowhere", {}, {}, {{0xB0, 2, 90}, {0xB0, 7, 80}}, {}},
    {"held note: breath only rises", [](Processor& p) { p.tuning1->hold = 1; }, {C4},
     {{0xB0, 2, 40}, {0xB0, 2, 110}}, {{0xB0, 2, 110}}},
    {"held note: controller 9 names the channel of the next breath", [](Processor& p) { p.tuning1->hold = 1; },
     {C4, E4}, {{0xB0, 9, 0}, {0xB0, 2, 40}}, {{0xB0, 2, 40}}},
    {"program change, bank select and all sound off pass unchanged", {}, {},
     {{0xC3, 5}, {0xB3, 0, 1}, {0xB3, 32, 2}, {0xB3, 120, 0}}, {{0xC3, 5}, {0xB3, 0, 1}, {0xB3, 32, 2}, {0xB3, 120, 0}}},
    {"other controllers, aftertouch and system messages are dropped", {}, {},
     {{0xB0, 91, 40}, {0xB0, 101, 0}, {0xA0, 60, 10}, {0xD0, 10}, {0xF8}, {0xF0, 0x43, 0x10, 0xF7}}, {}},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Case. Without it a
// failing row would be printed as raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Table : public Notes_test, public testing::WithParamInterface<Case> {};

TEST_P(Table, MidiInMidiOut) {
  const Case& c = GetParam();
  Processor p;
  // Calling an empty std::function throws, hence the test before the call.
  if (c.setup) c.setup(p);
  // Run only for the state it leaves in p, such as sounding notes, a pending bend or an announced
  // position.
  treat(p, c.before);
  EXPECT_EQ(treat(p, c.in), c.expected);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
// "major triad: the fifth" becomes "major_triad__the_fifth", so two rows whose names differ only
// in punctuation would collide. The cast is needed because isalnum() is undefined for negative
// char values.
INSTANTIATE_TEST_SUITE_P(Notes, Table, testing::ValuesIn(cases), [](const testing::TestParamInfo<Case>& i) {
  std::string s;
  for (const char* ch = i.param.name; *ch; ++ch) s += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
  return s;
});

using Treatment = Notes_test;

TEST_F(Treatment, TheGroupsTakeTheFormOfThePositionCodeSetting) {
  Processor p;
  // Mode 1 packs the position into one SysEx message, so the note-on group shrinks from 15
  // messages to 4.
  p.tuning->opt_STM_mode = 1;
  EXPECT_EQ(treat(p, {C4}), (Messages{{0xF0, 0x7E, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7},
                                      {0xE0, 0, 64},
                                      {0xB0, 2, 100},
                                      {0x90, 60, 100}}));
  // The second C4 ends the first. In this mode the note-off group has no position code, just
  // breath 0 and the note-off.
  EXPECT_EQ(treat(p, {C4}), (Messages{{0xB0, 2, 0}, {0x80, 60, 127}}));
  p.tuning->opt_STM_mode = 2;
  // With bends off, the fifth goes out at the centre, {0xE1, 0, 64}, where it would otherwise be
  // {0xE1, 80, 64}.
  p.tuning->opt_no_pitchbend = 1;
  EXPECT_EQ(treat(p, {C4, G4}), (Messages{{0xE0, 0, 64}, {0xB0, 2, 100}, {0x90, 60, 100},
                                          {0xE1, 0, 64}, {0xB1, 2, 100}, {0x91, 67, 100}}));
}

TEST_F(Treatment, EncodingOfExponentsBendsAndTheShortForm) {
  Processor p;
  Midi_list out;
  // Exponents travel in 7 bits as two's complement and are clamped to -64..63: -1 becomes 127, 100
  // becomes 63, -65 becomes 64. The two exponents not given are sent as 0.
  p.Add_STM_message_note_on(0, 0, 60, {-1, -64, 63, 64, 100, -65}, 1, 2, 60, 100, -0.5, out);
  // Index 0 is the mode message, 1 to 8 are the exponents, 9 to 11 channel, key and lead, 12 the
  // bend, 13 the breath and 14 the note.
  EXPECT_EQ(Messages(out.begin() + 1, out.begin() + 9),
            (Messages{{0xB2, 21, 127}, {0xB2, 22, 64}, {0xB2, 23, 63}, {0xB2, 24, 63}, {0xB2, 53, 63},
                      {0xB2, 54, 64}, {0xB2, 55, 0}, {0xB2, 56, 0}}));
  // Half a semitone down is 8192 - 2048 = 6144 = 48 * 128, hence low byte 0 and high byte 48.
  EXPECT_EQ(out[12], (Bytes{0xE2, 0, 48}));
  // Beyond two semitones the bend is clamped, not wrapped: 2.5 would be 18432 and stops at 16383,
  // -2.5 would be -2048 and stops at 0. 0.25 is 9216 = 72 * 128.
  for (auto [d, lsb, msb] : {std::tuple{2.5, 127, 127}, std::tuple{-2.5, 0, 0}, std::tuple{0.25, 0, 72}}) {
    out.clear();
    p.Add_STM_message_note_on(0, 0, 60, {0}, 1, 0, 60, 100, d, out);
    EXPECT_EQ(out[12], (Bytes{0xE0, static_cast<unsigned char>(lsb), static_cast<unsigned char>(msb)})) << d;
  }
  out.clear();
  p.tuning->opt_STM_mode = 2;  // a click on a view keeps the controller form: its release must find it
  // This overload derives key and bend from the position: 79.0196 gives key 79 and 8192 + 80 =
  // 8272. Channel 3 is the announced identity, while the group itself goes out on channel 0.
  p.Add_STM_message_note_on(3, {0, 1}, 1, 90, out);  // 3/1 above the origin: 79.0196
  EXPECT_EQ(Messages(out.begin(), out.end()), on_group(0, 3, 79, {0, 1}, 1, 8272, 90, 79));
  out.clear();
  // The note-off does follow mode 2: no position controllers, only breath 0 and the note-off on
  // output channel 5, key 65.
  p.Add_STM_message_note_off(1, 3, 64, 5, 65, out);
  EXPECT_EQ(out, (Midi_list{{0xB5, 2, 0}, {0x85, 65, 127}}));
}

TEST_F(Treatment, ReceivedNoteEntersTheAnnouncedPositionOnce) {
  Processor p;
  treat(p, received_fifth);
  // ASSERT rather than EXPECT, since the next line indexes the list and would read past its end if
  // it were empty.
  ASSERT_EQ(lirvane1->L_notes.size(), 1u);
  const Note& n = lirvane1->L_notes[0];
  // Channel 4 and key 62 come from controllers 15 and 35, not from the note-on itself, which
  // arrived as key 67 on channel 2.
  EXPECT_EQ(n.ch_in, 4);
  EXPECT_EQ(n.key_in, 62);
  EXPECT_EQ(n.lead, 1);
  EXPECT_EQ(n.owner, p.owner_id);
  EXPECT_EQ(p.tuning1->L_mode_ch[2], 0);
  EXPECT_EQ(p.tuning1->L_Ln_ch[2], std::vector<int>(8, 0)) << "the announced position is used once";
  // The bend that came with the group is used up too; the channel's entry reads -10.0 afterwards.
  EXPECT_EQ(p.tuning1->L_bend_ch[2], -10.0);
}

// The same received group twice (a chord played twice before a block): the toggle ends the note by its
// received identity, and the channel reads its next ordinary note as its own again.
TEST_F(Treatment, ReceivedNoteStruckAgainIsEndedAndTheChannelFreed) {
  Processor p;
  treat(p, received_fifth);
  const Messages again = treat(p, received_fifth);
  // Guards the end()[-1] below, which is undefined on an empty result.
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(Bytes(again.end()[-1].begin(), again.end()[-1].end()), (Bytes{0x80, 67, 127})) << "the note ends";
  EXPECT_TRUE(lirvane1->L_notes.empty());
  EXPECT_EQ(p.tuning1->L_mode_ch[2], 0);
  // An ordinary note on the same input channel must now sound its own key 60, and it gets output
  // channel 0, which the ended note has given back.
  EXPECT_EQ(treat(p, {{0x92, 60, 100}}).back(), (Bytes{0x90, 60, 100}));
}

TEST_F(Treatment, AnyNonZeroLeadFlagIsALeadingNote) {
  Processor p;
  Messages fifth = received_fifth;
  // Index 11 of the group is controller 41, the lead flag. The received 5 is stored as 1.
  fifth[11] = {0xB2, 41, 5};
  treat(p, fifth);
  ASSERT_EQ(lirvane1->L_notes.size(), 1u);
  EXPECT_EQ(lirvane1->L_notes[0].lead, 1);
}

TEST_F(Treatment, DetectorNoteTakesTheCandidateNearestTheDetectedPitch) {
  Processor p;
  // The detector announces its note (mode 2) and sends the rest of its pitch as a bend: 64.3 semitones.
  const Messages out = treat(p, {{0xB0, 14, 2}, {0xE0, 0x4D, 0x49}, {0x90, 64, 90}});
  ASSERT_EQ(lirvane1->L_notes.size(), 1u);
  const Note& n = lirvane1->L_notes[0];
  EXPECT_NEAR(n.pitch_in, 64.3, 1e-3);
  // The tuned pitch may differ from the detected one, but by no more than half a semitone.
  EXPECT_LE(std::fabs(n.pitch_n - n.pitch_in), 0.5);
  EXPECT_EQ(n.pitch_out, n.pitch_n);
  EXPECT_EQ(p.pitch1->pitch_flute, n.pitch_n);
  EXPECT_EQ(p.pitch1->new_analysis, 1);
  // The detector's announcement holds for one note, like a received position.
  EXPECT_EQ(p.tuning1->L_mode_ch[0], 0);
  EXPECT_EQ(out.back(), (Bytes{0x90, static_cast<unsigned char>(n.key_out), 90}));
}

TEST_F(Treatment, BadInputIsDroppedWithoutIndexingAnything) {
  Processor p;
  // Needed for the trace line that is looked up below.
  p.verbose = 1;
  // {0xB2, 14, 3} is valid by itself. It opens an announcement on channel 2, so that the
  // out-of-range controller 15 after it meets a channel that is expecting one.
  const Messages bad = {{},
                        {0x90},
                        {0x90, 60},
                        {0x90, 0x80, 100},            // data byte with the status bit
                        {0xB0, 21, 0xC0},
                        {0xB2, 14, 3},
                        {0xB2, 15, 99},               // input channel outside 0..15
                        {0xF0, 0x7E, 0x01, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7},  // channel byte 16
                        {0xF0, 0x7E, 0x01, 0x03, 0x80, 0, 0, 0, 0, 0, 0, 0, 0xF7},
                        {0x3C, 0x40, 0x00}};
  EXPECT_EQ(treat(p, bad), Messages{});
  // 99 was not stored: the channel still has no announced input channel.
  EXPECT_EQ(p.tuning1->L_ch_in_ch[2], -1);
  // The SysEx for channel 3 has an exponent byte with the top bit set, so the whole message is
  // refused and no position is announced there.
  EXPECT_EQ(p.tuning1->L_mode_ch[3], 0);
  EXPECT_NE(lines(p).find("controller 15 dropped"), std::string::npos);
  EXPECT_EQ(treat(p, {C4, {0x80, 60, 0}}), on_group(0, 0, 60, {0}, 1, centre, 100, 60) + off_group(0, 0, 60, 60))
      << "the instance goes on playing";
}

// Notes belong to the instance that started them; pitch choice hears everybody's notes.
TEST_F(Treatment, TwoInstancesPlayingTheSameKeyEachEndTheirOwnNote) {
  Processor a, b;
  EXPECT_EQ(treat(a, {C4}).back(), (Bytes{0x90, 60, 100}));
  EXPECT_EQ(treat(b, {C4}).back(), (Bytes{0x90, 60, 100})) << "B must not toggle A's note";
  // Output channels are counted per instance: B's own C4 holds its channel 0, so the fifth goes to
  // channel 1, although A also plays on a channel 0.
  EXPECT_EQ(treat(b, {G4}), on_group(1, 0, 67, {-1, 1}, 1, fifth, 100, 67)) << "B's fifth is tuned to A's note too";
  // L_notes is shared by the instances and holds A's C4 and B's C4 and G4. Only the owner tells
  // the two C4 entries apart.
  ASSERT_EQ(lirvane1->L_notes.size(), 3u);
  EXPECT_EQ(treat(a, {{0x80, 60, 0}}), off_group(0, 0, 60, 60));
  EXPECT_EQ(treat(a, {{0x80, 67, 0}}), Messages{}) << "A cannot end B's note";
  EXPECT_EQ(treat(b, {C4}), off_group(0, 0, 60, 60));
  EXPECT_EQ(treat(b, {G4}), off_group(1, 0, 67, 67));
  EXPECT_TRUE(lirvane1->L_notes.empty());
  // -1 marks a free output channel; after the last note-off no channel may stay taken in either
  // instance.
  EXPECT_EQ(a.tuning1->L_ch_out, std::vector<int>(16, -1));
  EXPECT_EQ(b.tuning1->L_ch_out, std::vector<int>(16, -1));
}

TEST_F(Treatment, BiteReleasesEveryNoteOfTheChannelThroughItsOwner) {
  Processor a, b;
  treat(a, {C4});
  treat(b, {E4, {0x91, 70, 100}});
  // The bite sends nothing itself. It puts releases into the lists of the owners, and their next
  // blocks turn these into note-offs.
  EXPECT_EQ(treat(a, {{0xB0, 20, 70}}), Messages{});
  EXPECT_EQ(a.tuning1->hold, 0) << "both thresholds passed: hold toggled twice";
  EXPECT_EQ(a.tuning1->bite_value, 70);
  // A release has the shape of a note-on of velocity 48. The fourth byte, release_mark, is what
  // sets it apart from a key being struck.
  EXPECT_EQ(a.manager->L_midi, (Midi_list{{0x90, 60, 48, release_mark}, {0xB0, 2, 0}}));
  EXPECT_EQ(b.manager->L_midi, (Midi_list{{0x90, 64, 48, release_mark}, {0xB0, 2, 0}}))
      << "channel 1's note is not bitten";
  // Each owner's next block ends its note: no path starts a note where it meant to end one.
  EXPECT_EQ(block(a, {}), (off_group(0, 0, 60, 60) + Messages{{0xB0, 2, 0}}));
  EXPECT_EQ(block(b, {}), (off_group(0, 0, 64, 64) + Messages{{0xB0, 2, 0}}));
  ASSERT_EQ(lirvane1->L_notes.size(), 1u);
  EXPECT_EQ(lirvane1->L_notes[0].key_in, 70);

  // Declared after a and b, so it is destroyed first and lets go of the mutex before the instances
  // die. While another thread holds the list, the bite must report the failed try_lock instead of
  // waiting for it.
  Held_elsewhere busy(b.manager->mtx_L_midi);
  treat(b, {{0xB1, 20, 0}, {0xB1, 20, 70}});
  EXPECT_NE(lines(b).find("try_lock fails"), std::string::npos);
}

TEST_F(Treatment, ReleaseGoesOnlyToALiveOwner) {
  Processor a;
  Note n;
  // An id that no instance in this test has, so there is no list to queue into and the call
  // returns false.
  n.owner = a.owner_id + 1000, n.ch_in = 3, n.key_in = 50;
  // The caller holds mtx_lirvane around Queue_release_to_owner(), here as in the test below.
  std::lock_guard<std::mutex> lock(mtx_lirvane);
  EXPECT_FALSE(Processor::Queue_release_to_owner(n));
  n.owner = a.owner_id;
  EXPECT_TRUE(Processor::Queue_release_to_owner(n, false));
  EXPECT_EQ(a.manager->L_midi, (Midi_list{{0x93, 50, 48, release_mark}, {0xB3, 2, 0}}));
}

// A release waits in the owner's list until its next block: the note may have ended by then, and the
// release must not start it again; and it ends the note whatever the toggle setting.
TEST_F(Treatment, AReleaseEndsItsNoteOrNothing) {
  Processor a;
  treat(a, {C4});
  ASSERT_EQ(lirvane1->L_notes.size(), 1u);
  {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    ASSERT_TRUE(Processor::Queue_release_to_owner(lirvane1->L_notes[0]));
  }
  EXPECT_EQ(treat(a, {{0x80, 60, 0}}), off_group(0, 0, 60, 60)) << "the player ends the note first";
  EXPECT_EQ(block(a, {}), (Messages{{0xB0, 2, 0}})) << "the late release starts no note";
  EXPECT_TRUE(lirvane1->L_notes.empty());

  // With the toggle off, a second note-on of a sounding key is refused. The queued release has
  // note-on form and must still end the note.
  a.tuning1->opt_pre_filter = 0;
  treat(a, {C4});
  {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    ASSERT_TRUE(Processor::Queue_release_to_owner(lirvane1->L_notes[0]));
  }
  EXPECT_EQ(block(a, {}), (off_group(0, 0, 60, 60) + Messages{{0xB0, 2, 0}})) << "no toggle needed";
  EXPECT_TRUE(lirvane1->L_notes.empty());
}

TEST_F(Treatment, ControllerThreeAsksForAChordChange) {
  Processor p;
  EXPECT_EQ(treat(p, {{0xB5, 3, 0}}), Messages{});
  // exchange(0) reads the request and clears it in one step. The controller itself is not passed
  // on, as the empty result above shows.
  EXPECT_EQ(p.parameters->req_change_chord.exchange(0), 1);
}

}  // namespace
