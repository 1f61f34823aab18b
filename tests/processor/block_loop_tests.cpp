// The audio block loop: the internal lists in their order and under try-locks, the host's MIDI, the
// MIDI-control commands, the link's hand-off, the output conversion, the test sequences, the meter and
// the monitor text.
#include <cmath>
#include <set>

#include "display/tunplot.h"
#include "../support/note_balance.h"
#include "notes_fixture.h"
#include "processor/trace_queue.h"
#include "state/parameters.h"
#include "synth/edsyn.h"
#include "synth/midi.h"

namespace {

using Block_loop = Notes_test;

// Note-ons with velocity 100 on the first channel, for keys 60 and 67. They serve as input; on
// output a note may carry another channel.
const Bytes C4{0x90, 60, 100}, G4{0x90, 67, 100};

// Looks for the whole message, so channel, key and value must all match.
bool contains(const Messages& out, const Bytes& m) { return std::find(out.begin(), out.end(), m) != out.end(); }

// Sounding notes leave on separate output channels, given out in order of arrival: key 60 gets
// 0x90, then 67 gets 0x91 and 64 gets 0x92. The channels therefore show in which order the lists
// were read.
TEST_F(Block_loop, BusySourceWaitsForTheNextBlockInOrder) {
  Processor p;
  p.tunplot->L_midi = {C4};
  p.manager->L_midi = {G4, {0x90, 64, 100}};
  Messages first;
  {
    // While the manager's mutex is taken, the block's try_lock fails and its two notes stay in the
    // list. The audio side does not wait; it leaves a trace line and goes on with the other
    // sources.
    Held_elsewhere busy(p.manager->mtx_L_midi);
    first = block(p, {});
  }
  // The note-on is the last message of its note, after the pitch bend and the breath value, so
  // back() finds it.
  EXPECT_EQ(first.back(), (Bytes{0x90, 60, 100}));
  EXPECT_FALSE(contains(first, {0x91, 67, 100}));
  EXPECT_NE(lines(p).find("try_lock fails"), std::string::npos);
  const Messages second = block(p, {});
  EXPECT_TRUE(contains(second, {0x91, 67, 100}));
  EXPECT_EQ(second.back(), (Bytes{0x92, 64, 100}));
  EXPECT_TRUE(p.manager->L_midi.empty());
}

TEST_F(Block_loop, HostNotesComeAfterTheInternalSourcesAndAllLeaveAtTheBlockStart) {
  Processor p;
  p.tuning->L_midi = {C4};
  juce::AudioBuffer<float> audio(2, 64);
  juce::MidiBuffer midi;
  midi.addEvent(G4.data(), 3, 40);
  p.processBlock(audio, midi);
  Messages notes;
  for (const auto e : midi) {
    EXPECT_EQ(e.samplePosition, 0);
    // Keeps just the note-ons, since each note also brings bend and breath messages. The host's
    // note came in at sample 40 but must leave at 0.
    if ((e.data[0] & 0xF0) == 0x90) notes.emplace_back(e.data, e.data + 3);
  }
  EXPECT_EQ(notes, (Messages{{0x90, 60, 100}, {0x91, 67, 100}}));
}

TEST_F(Block_loop, SelectorsRangeSettingAndSoundControllersPassOnTheirChannelFromItsListOnly) {
  Processor p;
  // The standard MIDI sequence that selects registered parameter 0, the pitch-bend range, and sets
  // it to 2 semitones and 0 cents. It works only if its four messages stay together and in order.
  const Messages range = {{0xB0, 101, 0}, {0xB0, 100, 0}, {0xB0, 6, 2}, {0xB0, 38, 0}};
  // Volume, reverb, chorus, saturation and the vibrato's rate, depth and delay, on a channel no note uses.
  const Messages sound = {{0xB5, 7, 80}, {0xB5, 91, 100}, {0xB5, 93, 127}, {0xB5, 92, 0},
                          {0xB5, 76, 1},  {0xB5, 77, 2},   {0xB5, 78, 3}};
  for (const Messages* from_selector : {&range, &sound}) {
    p.midi->L_midi_messages = Midi_list(from_selector->begin(), from_selector->end());
    EXPECT_EQ(block(p, {}), *from_selector);
    EXPECT_EQ(block(p, *from_selector), Messages{}) << "from the host: no note sounds, so no output channel";
  }
}

// Compares the raw bytes of the buffer, so sample positions and message lengths are checked along
// with the contents. The selector's messages come first, then the SysEx, then the note with its
// centred bend and its breath value taken from velocity 100.
TEST_F(Block_loop, TheOutputBufferHoldsEveryMessageWholeAtTheBlockStartInOrder) {
  Processor p;
  p.tuning->opt_STM_mode = 1;  // a SysEx amid the channel messages
  p.midi->L_midi_messages = {{0xC5, 4}, {0xB5, 7, 80}};
  juce::AudioBuffer<float> audio(2, 64);
  juce::MidiBuffer midi;
  midi.addEvent(C4.data(), 3, 33);
  p.processBlock(audio, midi);
  // The same messages placed by the framework itself, one by one.
  juce::MidiBuffer expected;
  for (const Bytes& m : Messages{{0xC5, 4},
                                 {0xB5, 7, 80},
                                 {0xF0, 0x7E, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7},
                                 {0xE0, 0, 64},
                                 {0xB0, 2, 100},
                                 {0x90, 60, 100}})
    expected.addEvent(m.data(), int(m.size()), 0);
  // The sizes must agree before the comparison below, which reads as many bytes from expected as
  // midi holds.
  ASSERT_EQ(midi.data.size(), expected.data.size());
  EXPECT_TRUE(std::equal(midi.data.begin(), midi.data.end(), expected.data.begin()));
}

TEST_F(Block_loop, LinkInputIsMutedAndNeverSentBack) {
  Processor p;
  p.tuning->opt_external_connect = 1;
  p.tuning->id_input = 0;
  p.tuning->id_output = 1;
  p.tuning1->opt_mute_EC = 1;
  p.tuning1->EC_in = {C4};
  const Messages out = block(p, {});
  EXPECT_FALSE(out.empty());
  // Muting removes only the note-on. The received note is still treated, as its breath value in
  // the output shows.
  for (const Bytes& m : out) EXPECT_NE(m[0] & 0xF0, 0x90) << "a received note-on must be muted";
  EXPECT_TRUE(contains(out, {0xB0, 2, 100}));
  EXPECT_TRUE(p.L_midi_EC_out.empty());
  EXPECT_EQ(lines(p).find("We can not send"), std::string::npos) << "received MIDI is not queued for the link";

  // A note from the host, unlike a received one, is queued for the link. With no connection the
  // queue is emptied and a trace line is left, so it cannot grow from block to block.
  block(p, {G4});
  EXPECT_NE(lines(p).find("We can not send, because EC_x is nullptr"), std::string::npos);
  EXPECT_TRUE(p.L_midi_EC_out.empty());
}

TEST_F(Block_loop, LinkRecordsAndTheirCapWhileNoSenderDrains) {
  Processor p;
  int context = 0;
  p.tuning->opt_external_connect = 1;
  p.tuning->id_output = 1;
  p.tuning->EC_x = reinterpret_cast<lvnet_conn*>(&context);  // only tested for null
  block(p, {{0xC3, 5}});
  // A record is two leading bytes, here 0 and 2, followed by the message, so this two-byte message
  // takes four bytes.
  EXPECT_EQ(p.L_bytes, (std::vector<unsigned char>{0, 2, 0xC3, 5}));
  {
    // With the byte list locked, the new message stays in L_midi_EC_out. The next block moves it
    // over even without new input, giving two records of four bytes, 8 in all.
    Held_elsewhere busy(p.mtx_L_bytes);
    block(p, {{0xC4, 6}});
    EXPECT_EQ(p.L_midi_EC_out.size(), 1u) << "kept for the next block";
  }
  block(p, {});
  EXPECT_EQ(p.L_bytes.size(), 8u);
  for (int i = 0; i < 2000; ++i) block(p, {C4});
  // Nothing takes bytes out of the list here, so only the cap of 16384 stops its growth over the
  // 2000 blocks.
  EXPECT_LE(p.L_bytes.size(), 16384u);
  EXPECT_NE(lines(p).find("network link: "), std::string::npos);
  // The pointer leads to a plain int, not to a connection, so it is taken back before the
  // Processor is destroyed.
  p.tuning->EC_x = nullptr;
}

TEST_F(Block_loop, MidiControlCommandsAreConsumedAndRequested) {
  Processor p;
  p.tuning->opt_scan_midicontrol = 1;
  Parameters& r = *p.parameters;
  // Commands are consumed: none of the five reaches the output. Pads are note-ons on channel byte
  // 0x99 and knobs are controllers on 0xB0, whose values are scaled, so that 127 on controller 6
  // becomes 84 and 0 on controller 8 becomes 48.
  EXPECT_EQ(block(p, {{0x99, 44, 100}, {0x99, 51, 0}, {0xB0, 6, 127}, {0xB0, 17, 64}, {0xB0, 8, 0}}), Messages{});
  // exchange reads a request and clears it in one step, so the later check of req_I_key_min can
  // only see a request raised after this one.
  EXPECT_EQ(r.req_hold.exchange(0), 1);
  EXPECT_EQ(r.req_reset_notes.exchange(0), 0) << "velocity 0 raises nothing";
  EXPECT_EQ(r.req_I_key_min.exchange(0), 1);
  EXPECT_EQ(r.val_I_key_min.load(), 84);
  EXPECT_EQ(r.val_opt_candidate.load(), 2);
  EXPECT_EQ(r.val_I_key_max.load(), 48);
  const std::string text = lines(p);
  const std::string expected =
      "message skipped by midicontrol: " + juce::MidiMessage(0x99, 44, 100).getDescription().toStdString();
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  // Other channels, note-offs and unlisted controllers go on to the treatment.
  EXPECT_FALSE(block(p, {{0xB1, 6, 64}, {0x89, 44, 64}, C4}).empty());
  EXPECT_EQ(r.req_I_key_min.load(), 0);
  p.tuning->opt_scan_midicontrol = 0;
  // With scanning off, the same pad message is treated as an ordinary note.
  EXPECT_FALSE(block(p, {{0x99, 44, 100}}).empty());
}

// The breath value of a note, 100 from its velocity, leaves as controller 11 in mode 1 and as
// controller 7 in mode 2, in place of controller 2. The mode may change while the note sounds: its
// note-off then sends 0 on the new controller.
TEST_F(Block_loop, BreathLeavesAsExpressionOrVolumeOnlyAtTheOutput) {
  Processor p;
  p.tuning1->opt_transform_midi_out = 1;
  const Messages out = block(p, {C4});
  EXPECT_TRUE(contains(out, {0xB0, 11, 100}));
  EXPECT_FALSE(contains(out, {0xB0, 2, 100}));
  p.tuning1->opt_transform_midi_out = 2;
  EXPECT_TRUE(contains(block(p, {{0x80, 60, 0}}), {0xB0, 7, 0}));
}

// In this mode the block is left alone: the event keeps its position 7 instead of moving to 0, the
// audio is not cleared and no note is registered.
TEST_F(Block_loop, TrivialTransmitLeavesMidiAndAudioAsGiven) {
  Processor p;
  p.tuning->opt_trivial_midi_transmit = 1;
  juce::AudioBuffer<float> audio(2, 16);
  audio.setSample(0, 3, 0.5f);
  juce::MidiBuffer midi;
  midi.addEvent(C4.data(), 3, 7);
  p.processBlock(audio, midi);
  EXPECT_EQ(audio.getSample(0, 3), 0.5f);
  ASSERT_EQ(midi.getNumEvents(), 1);
  EXPECT_EQ((*midi.begin()).samplePosition, 7);
  EXPECT_TRUE(lirvane1->L_notes.empty());
}

// The sequence advances one step per block of 512 / 44100 s, about 11.6 ms. The second note, at
// step 44, thus starts 42 steps or about 0.49 s after the first. Its channel is bent fully down
// one step earlier; with a range of 2 semitones, key 62 then sounds like key 60.
TEST_F(Block_loop, PitchBendTestSequenceStepsAt44100And512) {
  Processor p;
  p.setRateAndBufferSizeDetails(44100.0, 512);
  p.test_pitch_bend = 1;
  std::vector<std::pair<int, Bytes>> seen;
  int last_step = 0;
  for (int step = 1; step <= 90; ++step) {
    for (const Bytes& m : block(p, {}, 512)) seen.emplace_back(step, m);
    // Keeps the last block after which the counter was still running, which is 86 when block 87
    // sets it back to 0.
    if (p.test_pitch_bend != 0) last_step = step;
  }
  EXPECT_EQ(seen, (std::vector<std::pair<int, Bytes>>{{1, {0xE0, 0, 64}},
                                                      {2, {0x90, 60, 100}},
                                                      {43, {0xE1, 0, 0}},
                                                      {44, {0x91, 62, 100}},
                                                      {81, {0x81, 62, 0}},
                                                      {86, {0x80, 60, 0}}}));
  EXPECT_EQ(last_step, 86) << "the counter returns to 0 after step 87";
  EXPECT_TRUE(lirvane1->L_notes.empty()) << "test messages are not treated";

  p.test_breath = 1;
  int raised = 0;
  // raised is overwritten at each match, so the 60 below also shows that the message does not come
  // again later in the run.
  for (int step = 1; step <= 88; ++step)
    if (contains(block(p, {}, 512), {0xB1, 2, 100})) raised = step;
  EXPECT_EQ(raised, 60);
}

// A restart in the middle of a run would leave notes hanging if it only reset the counter, because
// the old run never reaches its own note-offs.
TEST_F(Block_loop, TestSequenceRestartedMidRunFirstEndsTheNotesItHeld) {
  struct Case {
    // A pointer to the counter member lets the same steps run for the three sequences.
    std::atomic<int> Processor::*counter;
    Messages owed;  // the restart block's first messages, the run's own note-offs
  };
  const Case cases[] = {{&Processor::test_pitch_bend, {{0x80, 60, 0}, {0x81, 62, 0}}},
                        {&Processor::test_breath, {{0x80, 60, 50}, {0x81, 67, 0}}},
                        {&Processor::test_expression, {{0x80, 60, 50}, {0x81, 67, 0}}}};
  for (const Case& c : cases) {
    Processor p;
    p.setRateAndBufferSizeDetails(44100.0, 512);
    Note_balance notes;
    auto count = [&](const Messages& out) { notes.Count(out); };
    p.Start_test(p.*c.counter);
    // After 50 blocks both notes of the pitch-bend run are held, the second since step 44, so the
    // restart owes two note-offs.
    for (int step = 1; step <= 50; ++step) count(block(p, {}, 512));
    p.Start_test(p.*c.counter);
    const Messages restart = block(p, {}, 512);
    // Must be fatal: the copy below would read past the end of a shorter list.
    ASSERT_GE(restart.size(), c.owed.size());
    EXPECT_EQ(Messages(restart.begin(), restart.begin() + std::ptrdiff_t(c.owed.size())), c.owed);
    count(restart);
    // The restart block was step 1, so the new run gets 90 blocks in all, enough for it to finish
    // and return its counter to 0.
    for (int step = 2; step <= 90; ++step) count(block(p, {}, 512));
    EXPECT_EQ(p.*c.counter, 0);
    for (const auto& [note, n] : notes.sounding)
      EXPECT_EQ(n, 0) << "channel " << note.first << " key " << note.second;
  }
}

TEST_F(Block_loop, LoadMeterCountsBlocksAndKeepsAPeak) {
  Processor p;
  p.setRateAndBufferSizeDetails(48000.0, 64);
  for (int i = 0; i < 1000; ++i) block(p, {}, 64);
  // A count of 0 would also be found if no block had been counted, so the checks that latency and
  // latency_mean are above 0 are what show that the run was measured.
  EXPECT_EQ(p.tuning1->latency_count, 0) << "a run of 1000 blocks completed";
  EXPECT_GT(p.tuning1->latency, 0.0);
  EXPECT_LE(p.tuning1->latency, 1.0);
  EXPECT_GT(p.tuning1->latency_mean, 0.0);
}

// An engine that records what it is asked to render and writes the sample's index within its call.
std::vector<int> engine_calls;
// Messages in the order in which the engine received them. Like engine_calls this is global,
// because the engine's entries are plain functions; a new Fake_engine clears both.
std::vector<Bytes> engine_midi;
void Fake_run(aplug_handle, int32_t**, int32_t** out, int32_t n) {
  // The ramp starts again at each call, so the samples show where one piece ends and the next
  // begins. At 64 frames the largest value is 64 << 20 = 67108864, well within int32_t.
  engine_calls.push_back(n);
  for (int32_t i = 0; i < n; ++i) out[0][i] = out[1][i] = (i + 1) << 20;
}
void Fake_midi(aplug_handle, const uint8_t* data, size_t len) { engine_midi.emplace_back(data, data + len); }

// The recording engine in place of the instance's own while it lives, started with 64-frame buffers.
struct Fake_engine {
  // Declare it after its Processor, so that it is destroyed first and its destructor still finds
  // the instance to restore.
  Processor& p;
  aplug_ops fake{};
  const aplug_ops* real;
  // Only its address is used, as an instance that is not null; the recording functions ignore it.
  int handle = 0;
  explicit Fake_engine(Processor& p_) : p(p_), real(p_.midisyn.ops) {
    fake.run = Fake_run;
    fake.midi = Fake_midi;
    p.midisyn.ops = &fake;
    p.midisyn.instance = &handle;
    EXPECT_TRUE(p.midisyn.Allocate_buffers(2, 64));
    p.midisyn.started = 1;
    p.engine_block_frames = 64, p.engine_outputs = 2;
    engine_calls.clear(), engine_midi.clear();
  }
  // Undone in this order so that the engine counts as stopped before its buffers go, and so that
  // the real functions are back in place only when no instance is left for them to act on.
  ~Fake_engine() {
    p.midisyn.started = 0;
    p.midisyn.Free_buffers();
    p.midisyn.instance = nullptr;
    p.midisyn.ops = real;
  }
};

TEST_F(Block_loop, HostBlockLongerThanPreparedIsRenderedInPieces) {
  Processor p;
  Fake_engine engine(p);
  // The second message is 257 bytes long, more than the block accepts, and should be dropped with
  // a trace line while the first still goes through.
  p.edsyn->L_midi_messages = {{0xC0, 3}, Bytes(257, 0xF0)};

  // 209 frames against 64 prepared ones make three full pieces and a rest of 17. Sample 200 is
  // frame 8 of the last piece, so it must hold 9 << 20, scaled by 2 to the power 27.
  juce::AudioBuffer<float> audio(2, 64 * 3 + 17);
  juce::MidiBuffer midi;
  midi.addEvent(C4.data(), 3, 0);
  p.processBlock(audio, midi);
  EXPECT_EQ(engine_calls, (std::vector<int>{64, 64, 64, 17}));
  for (int i : {0, 63, 64, 200})
    EXPECT_FLOAT_EQ(audio.getSample(1, i), float(((i % 64) + 1) << 20) / 134217728.0f) << i;
  EXPECT_EQ(engine_midi.back(), (Bytes{0xC0, 3})) << "the selector's messages go to the engine, the long one not";
  EXPECT_EQ(engine_midi.front(), (Bytes{0xB0, 14, 3})) << "the treated note reaches the engine first";
  EXPECT_NE(lines(p).find("Midi message is too long in processBlock(), ignored."), std::string::npos);

  p.tuning1->opt_syn = 0;
  p.edsyn->L_midi_messages = {{0xC0, 4}};
  // A nonzero sample put in beforehand makes the silence below a proof that the block clears the
  // audio.
  audio.setSample(0, 0, 1.0f);
  p.processBlock(audio, midi);
  EXPECT_EQ(audio.getMagnitude(0, audio.getNumSamples()), 0.0f);
  EXPECT_EQ(p.edsyn->L_midi_messages.size(), 1u) << "without the synthesizer its selector's list waits";
}

// When opt_syn leaves 1, the engine would never hear the note-offs of the keys it still plays. The
// first block away therefore releases them on 16 channels: 128 keys plus controllers 64 and 65, or
// 16 * 130 = 2080 messages.
TEST_F(Block_loop, LeavingTheWavetableEngineReleasesEveryKeyOnceAndPedalsUp) {
  Processor p;
  Fake_engine engine(p);
  p.tuning1->opt_syn = 1;
  block(p, {C4});
  engine_midi.clear();

  for (int leave_to : {0, 2}) {
    p.tuning1->opt_syn = leave_to;
    block(p, {});
    ASSERT_EQ(engine_midi.size(), 16u * 130u) << leave_to;
    std::set<Bytes> seen(engine_midi.begin(), engine_midi.end());
    // A set drops duplicates, so equal sizes mean that no key or pedal was released twice.
    EXPECT_EQ(seen.size(), engine_midi.size());
    for (int ch = 0; ch < 16; ++ch) {
      EXPECT_TRUE(seen.count({Bytes::value_type(0xB0 + ch), 64, 0}) &&
                  seen.count({Bytes::value_type(0xB0 + ch), 65, 0}));
      for (int key : {0, 60, 127}) EXPECT_TRUE(seen.count({Bytes::value_type(0x80 + ch), Bytes::value_type(key), 0}));
    }
    engine_midi.clear();
    block(p, {});
    EXPECT_TRUE(engine_midi.empty()) << "released once, on the first block away";
    // Going back to 1 makes the next change a new departure. What this block itself sends to the
    // engine is cleared, so that the next count starts from nothing.
    p.tuning1->opt_syn = 1;
    block(p, {});
    engine_midi.clear();
  }
}

TEST_F(Block_loop, MonitorTextOfThePrintPoints) {
  Processor p;
  p.tuning->verbose_MM1 = 1;
  block(p, {C4});
  // A reference, not a copy, so the later checks see the text grow.
  const std::string& s = p.tuning->s_MM;
  EXPECT_NE(s.find("----------------------\n\nMM1. Input. Begin of processBlock, list of messages of size =1,  plugin:0\n"
                   "90,3c,64,\t"),
            std::string::npos)
      << s;
  // The print raises this flag, and exchange takes it down again as a reader of the text would.
  EXPECT_EQ(p.tuning->refresh_MM.exchange(0), 1);

  p.tuning->verbose_MM1 = 0;
  p.tuning->opt_MM_filter = 1;
  const std::size_t before = s.size();
  // With the filter on, controllers 2 and 34, the two halves of the breath value, are left out. A
  // list with nothing else in it prints no heading either, and neither does an empty one.
  p.Print_Midi_Messages(Midi_list{{0xB0, 2, 5}, {0xB1, 34, 5}}, "only breath");
  p.Print_Midi_Messages(Midi_list{}, "empty");
  EXPECT_EQ(s.size(), before);
  p.Print_Midi_Messages(Midi_list{{0xB0, 2, 5}, {0xF8}}, "clock");
  // The heading gives the size of the whole list, 2, although only the clock message passes the
  // filter.
  EXPECT_NE(s.find("clock, list of messages of size =2,  plugin:0\nf8,\t"), std::string::npos);
  // Each print adds more than 50 characters, so 500 of them would exceed 25000 if the text were
  // not kept short.
  for (int i = 0; i < 500; ++i) p.Print_Midi_Messages(Midi_list{{0x90, 60, 100}}, "many");
  EXPECT_LT(s.size(), 10200u);
}

TEST(Trace_queue_lines, PrintedInOrderAndLostLinesCounted) {
  Trace_queue q;
  for (int i = 0; i < Trace_queue::capacity + 3; ++i) q.Printf(i == 1, "line %d", i);
  EXPECT_EQ(q.Dropped(), 3);
  std::ostringstream out, err;
  // The result counts the queued lines of both streams, without the extra line that reports the
  // loss.
  EXPECT_EQ(q.Print_pending(out, err), Trace_queue::capacity);
  EXPECT_EQ(out.str().substr(0, 14), "line 0\nline 2\n");
  EXPECT_EQ(err.str(), "line 1\ntrace lines lost (queue full): 3\n");
  // Printing has emptied the queue, so a new line is accepted again.
  EXPECT_TRUE(q.Printf(false, "again"));
}

}  // namespace
