// The MIDI pages through the harness: the output transform and test buttons (11, 12), MIDI in (37), the
// external synthesizer (39), the wind controller (40), no bend and the position code (41), the trace
// switches (49) and the monitor (50); what each control stores, and what leaves the block after it.
#include <thread>

#include "../support/note_balance.h"

#include "composer/markov.h"
#include "display/netplot.h"
#include "display/tunplot.h"
#include "page_pictures.h"
#include "panel_harness.h"
#include "processor/manager.h"
#include "processor/pitch.h"
#include "state/parameters.h"
#include "synth/midi.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

namespace {

using Midi_pages = Panel_test;
using Bytes = Midi_message;

bool Has(const Midi_list& out, const Bytes& m) { return std::find(out.begin(), out.end(), m) != out.end(); }

// Masking the low four bits accepts any channel: 0xB1 & 0xF0 gives 0xB0. The size is tested first,
// so that m[1] exists, and the order of the block is kept.
Midi_list Controllers(const Midi_list& out, int number) {
  Midi_list found;
  for (const Bytes& m : out)
    if (m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] == number) found.push_back(m);
  return found;
}

// One message per channel, channels 1 to 16 in order.
Midi_list On_every_channel(int status, std::initializer_list<unsigned char> data) {
  // The status needs its low four bits clear, as the channel is added to it: 0xB0 with {7, 0x5A}
  // gives B0 07 5A up to BF 07 5A. Comparing a block with this list also checks the order and that
  // nothing else was sent.
  Midi_list all;
  for (int ch = 0; ch < 16; ++ch) {
    Bytes m{static_cast<unsigned char>(status + ch)};
    m.insert(m.end(), data);
    all.push_back(m);
  }
  return all;
}

// Checks that each picture was written, not what it shows; the images are for looking at.
TEST_F(Midi_pages, PicturesOfEveryPage) {
  for (const auto& [number, name] : std::vector<std::pair<int, const char*>>{{11, "page11_transform"},
                                                                              {12, "page12_tests"},
                                                                              {37, "page37_midi_in"},
                                                                              {39, "page39_external_synthe"},
                                                                              {40, "page40_ewi"},
                                                                              {41, "page41_settings"},
                                                                              {49, "page49_verbose"},
                                                                              {50, "page50_monitor"}})
    EXPECT_TRUE(Page_picture(hub(), number, name).existsAsFile()) << name;
}

// ---- Page 11

TEST_F(Midi_pages, BreathBecomesVolumeAtTheOutputAfterTheTick) {
  if (!p->acceptsMidi()) GTEST_SKIP() << "this edition takes no MIDI";
  // Combo item IDs start at 1 and the stored option at 0, so item 3 is stored as 2. The manager's
  // flag then stays raised until a tick passes the change on.
  Choose("Tuning_opt_transform_midi_out", 3);
  EXPECT_EQ(p->tuning->opt_transform_midi_out, 2);
  EXPECT_EQ(p->manager->changed, 1);
  Midi_list out = Block({{0x90, 60, 100}});
  EXPECT_TRUE(Has(out, {0xB0, 2, 100})) << "not pushed yet";
  Tick();
  // The first note is still held, and the second is expected on channel 2, so its volume message
  // has status 0xB1 and carries the velocity, 90.
  out = Block({{0x90, 62, 90}});
  EXPECT_TRUE(Has(out, {0xB1, 7, 90}));
  EXPECT_TRUE(Controllers(out, 2).empty());

  // The flag is cleared by hand, so that a second notification for the same item would show as a
  // 1.
  p->manager->changed = 0;
  Choose("Tuning_opt_transform_midi_out", 3);
  EXPECT_EQ(p->manager->changed, 0) << "the item already chosen changes nothing";
}

// ---- Page 12

TEST_F(Midi_pages, PitchBendTestPlaysItsStepsAndARestartOwesNoNote) {
  // The harness prepared the instance for 64 samples at 48000 Hz; this test runs blocks of 512 and
  // tells the processor so before the first one.
  p->setRateAndBufferSizeDetails(44100.0, 512);
  auto block512 = [this] { return Block_of(*p, {}, 512); };
  // The steps themselves are the block loop's (its own tests); the button starts them from the first.
  Click("Test_pitch_bend_button");
  // Each block plays one step. Bend bytes 0 and 64 are the centre, 64 * 128 = 8192, and the note
  // follows in the next block.
  EXPECT_EQ(block512(), (Midi_list{{0xE0, 0, 64}}));
  EXPECT_EQ(block512(), (Midi_list{{0x90, 60, 100}}));
  // Two blocks have already run, so these 85 bring the count to 87.
  for (int step = 3; step <= 87; ++step) block512();
  EXPECT_EQ(p->test_pitch_bend, 0) << "idle after step 87";

  Note_balance notes;
  // The second click lands after 60 blocks, inside the run, and 90 more blocks leave room for a
  // whole pitch bend run of 87 steps. The balance is kept over all three buttons, so a note cut
  // off by a restart and never ended would leave a count above 0.
  for (const char* id : {"Test_pitch_bend_button", "Test_breath_button", "Test_expression_button"}) {
    Click(id);
    for (int step = 1; step <= 60; ++step) notes.Count(block512());
    Click(id);  // during the run
    for (int step = 1; step <= 90; ++step) notes.Count(block512());
  }
  for (const auto& [note, n] : notes.sounding)
    EXPECT_EQ(n, 0) << "channel " << note.first << " key " << note.second;
}

// ---- Page 37

TEST_F(Midi_pages, ScanConsumesTheCommandAndTrivialTransmitPassesAsIs) {
  if (!p->acceptsMidi()) GTEST_SKIP() << "this edition takes no MIDI";
  // Without this tick the flag raised by opening the editor could still be set, and the check for
  // 0 below would not tell who raised it.
  Tick();  // the opening's push
  Click("Tuning_opt_scan_midicontrol");
  EXPECT_EQ(p->tuning->opt_scan_midicontrol, 1);
  EXPECT_EQ(p->manager->changed, 0) << "read by the audio thread from the GUI side";
  // While scanning is on, this note-on on channel 10 is taken as a command: nothing leaves the
  // block, and the hold request is set instead.
  EXPECT_TRUE(Block({{0x99, 0x2C, 0x64}}).empty());
  EXPECT_EQ(p->parameters->req_hold.load(), 1);
  Click("Tuning_opt_scan_midicontrol");
  EXPECT_EQ(p->tuning->opt_scan_midicontrol, 0);

  Click("Tuning_opt_trivial_midi_transmit");
  // The output must equal the input exactly, with nothing added. Once the option is off again, the
  // same note must bring further messages with it.
  EXPECT_EQ(Block({{0x90, 0x3C, 0x64}}), (Midi_list{{0x90, 0x3C, 0x64}}));
  Click("Tuning_opt_trivial_midi_transmit");
  EXPECT_GT(Block({{0x90, 0x3C, 0x64}}).size(), 1u) << "treated again: the note's group";
}

// ---- Page 39

TEST_F(Midi_pages, ChoosingASynthesizerSendsItsFirstInstrumentOnEveryChannel) {
  // Drains what is already waiting to be sent, so that the next block holds just what the choice
  // causes.
  Block();
  Choose("Midi_choix_synthe", 3);  // "Roland FP7"
  EXPECT_EQ(p->midi->choix_synthe, 2);
  const Midi_list out = Block();
  // Messages are sorted by channel first, so the check fixes the order within a channel but not
  // how the channels interleave. Bank select (0 and 32) has to come before the program change,
  // because a synthesizer applies the bank at the next program change.
  for (int ch = 0; ch < 16; ++ch) {
    Midi_list mine;
    for (const Bytes& m : out)
      if ((m[0] & 0x0F) == ch) mine.push_back(m);
    const unsigned char cc = static_cast<unsigned char>(0xB0 + ch);
    EXPECT_EQ(mine, (Midi_list{{cc, 0, 0}, {cc, 32, 67}, {static_cast<unsigned char>(0xC0 + ch), 4}, {cc, 7, 80},
                               {cc, 91, 100}, {cc, 93, 127}, {cc, 92, 0}, {cc, 76, 0}, {cc, 77, 0}, {cc, 78, 0}}))
        << "channel " << ch;
  }
  for (const char* id : {"Midi_choix_bank", "Midi_choix_category", "Midi_choix_name", "Midi_choix_MSB",
                         "Midi_choix_LSB", "Midi_choix_PC"})
    EXPECT_TRUE(Find<juce::Component>(id)->isEnabled()) << id;

  // With no synthesizer the block stays empty and the six instrument controls go off, while the
  // volume control must stay usable.
  Choose("Midi_choix_synthe", 1);  // "none"
  EXPECT_TRUE(Block().empty());
  for (const char* id : {"Midi_choix_bank", "Midi_choix_category", "Midi_choix_name", "Midi_choix_MSB",
                         "Midi_choix_LSB", "Midi_choix_PC"})
    EXPECT_FALSE(Find<juce::Component>(id)->isEnabled()) << id;
  EXPECT_TRUE(Find<juce::Component>("Midi_choix_volume")->isEnabled());
}

TEST_F(Midi_pages, SoundControllersAndCalibrationLeaveOnTheSixteenChannels) {
  Block();
  Move("Midi_choix_volume", 90);
  EXPECT_EQ(Block(), On_every_channel(0xB0, {7, 0x5A}));
  // A slider does not notify when it is set to the value it already has, so no second round of
  // messages may follow.
  Move("Midi_choix_volume", 90);
  EXPECT_TRUE(Block().empty());
  for (const auto& [id, cc] : std::vector<std::pair<const char*, unsigned char>>{{"Midi_choix_reverb", 91},
                                                                               {"Midi_choix_chorus", 93},
                                                                               {"Midi_choix_sature", 92},
                                                                               {"Midi_choix_vibrato_rate", 76},
                                                                               {"Midi_choix_vibrato_depth", 77},
                                                                               {"Midi_choix_vibrato_delay", 78}}) {
    // The value has to differ from the one the slider holds, or no notification would be sent; 33
    // is expected on the controller paired with this ID and on no other.
    Move(id, 33);
    EXPECT_EQ(Block(), On_every_channel(0xB0, {cc, 33})) << id;
  }

  Click("Calibrate_pitch_bend_button");
  const Midi_list out = Block();
  // Sixteen channels with four messages each make 64. The check is fatal because the slices below
  // index into the list; channel 3, for example, takes messages 8 to 11.
  ASSERT_EQ(out.size(), 64u);
  for (int ch = 0; ch < 16; ++ch) {
    const unsigned char cc = static_cast<unsigned char>(0xB0 + ch);
    // Controllers 101 and 100 at 0 select the pitch bend range, which must precede the data entry:
    // 2 semitones in controller 6 and 0 cents in 38.
    EXPECT_EQ(Midi_list(out.begin() + 4 * ch, out.begin() + 4 * ch + 4),
              (Midi_list{{cc, 101, 0}, {cc, 100, 0}, {cc, 6, 2}, {cc, 38, 0}}));
  }
}

TEST_F(Midi_pages, CodesLookTheInstrumentUpAndANamePickMovesTheProgramAndTheHostParameter) {
  Choose("Midi_choix_synthe", 3);  // "Roland FP7"
  Deliver();
  Block();
  // Each move looks an instrument up again. The codes kept are those of the instrument found, not
  // the ones entered: 121, 0, 66 ends as 0, 67, 66.
  Move("Midi_choix_MSB", 121);
  Move("Midi_choix_LSB", 0);
  Move("Midi_choix_PC", 66);
  Deliver();
  Midi& m = *p->midi;
  EXPECT_EQ(m.Lnames[std::size_t(m.choix_name)], "Alto Sax");
  EXPECT_EQ((std::vector<int>{m.choix_MSB, m.choix_LSB, m.choix_PC}), (std::vector<int>{0, 67, 66}));
  EXPECT_EQ(p->parameters->Host_value(4), 66);

  // The other direction: picking a name must change the program, and both the slider and the host
  // parameter must follow it.
  Choose("Midi_choix_name", 2);
  Deliver();
  EXPECT_NE(m.choix_PC, 66);
  EXPECT_EQ(Find<juce::Slider>("Midi_choix_PC")->getValue(), double(m.choix_PC));
  EXPECT_EQ(p->parameters->Host_value(4), m.choix_PC);

  // A reopened page shows the instrument kept, and what it sends selects that one.
  const std::string name = m.Lnames[std::size_t(m.choix_name)];
  const int program = m.choix_PC;
  // Drains the messages of the pick above, so that the program change seen after reopening comes
  // from the new page. Programs count from 1 here and from 0 in MIDI, hence program - 1.
  Block();
  Reopen();
  Deliver();
  EXPECT_EQ(Find<juce::ComboBox>("Midi_choix_name")->getText().toStdString(), name);
  EXPECT_TRUE(Has(Block(), {0xC0, static_cast<unsigned char>(program - 1)}));
}

TEST_F(Midi_pages, AProgram128InstrumentStaysChosenWithoutAHostPush) {
  Choose("Midi_choix_synthe", 4);  // "Roland Integra7"
  Deliver();
  // Read after the synthesizer is chosen, so that just the three moves lie between this value and
  // the comparison.
  const int host_before = p->parameters->Host_value(4);
  Move("Midi_choix_MSB", 89);
  Move("Midi_choix_LSB", 64);
  Move("Midi_choix_PC", 128);
  Deliver();
  Midi& m = *p->midi;
  EXPECT_EQ(m.choix_PC, 128);
  EXPECT_EQ(m.Lnames[std::size_t(m.choix_name)], "BullsOnRage");
  EXPECT_EQ(Find<juce::Slider>("Midi_choix_PC")->getValue(), 128.0);
  EXPECT_EQ(p->parameters->Host_value(4), host_before) << "the host parameter spans 0..127";
  // Program 128 still fits on the wire, where it is sent as 127, although the host parameter
  // cannot hold it.
  EXPECT_TRUE(Has(Block(), {0xC0, 127}));
}

// ---- Page 40

TEST_F(Midi_pages, BreathGainPrintsTheParameterMessageUnderTheTuningTrace) {
  Tick();  // the opening's push
  // GoogleTest allows one capture at a time, so each must be read before the next starts.
  testing::internal::CaptureStdout();
  Move("Tuning_breath_gain", 66);
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("f0,47"), std::string::npos) << "trace off: silent";
  Click("Tuning_verbose");
  testing::internal::CaptureStdout();
  // The gain moves from 66 to 70 so that the slider notifies; 70 is 0x46, the eighth byte of the
  // printed message.
  Move("Tuning_breath_gain", 70);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("f0,47,7f,6d,0,0,6,46,40,40,40,8,7f,f7,"), std::string::npos);
  EXPECT_EQ(p->tuning->breath_gain, 70);
  Move("Tuning_bite_midi_code", 21);
  EXPECT_EQ(p->tuning->bite_midi_code, 21);
  EXPECT_EQ(p->manager->changed, 0);
}

TEST_F(Midi_pages, BiteDisplayFillsAndTakesTheThresholdsColour) {
  if (!p->acceptsMidi()) GTEST_SKIP() << "this edition takes no MIDI";
  // The fraction is the bite divided by 127, so 30 fills about 0.236 of the bar. The colours are
  // opaque ARGB: white at 0, green at 30 and red at 127.
  struct Case {
    int bite;
    juce::uint32 colour;
    double fraction;
  } cases[] = {{0, 0xFFFFFFFF, 0.0}, {30, 0xFF00FF00, 30.0 / 127}, {127, 0xFFFF0000, 1.0}};
  for (const Case& c : cases) {
    // Relies on controller 20 being the bite code while the setting is untouched.
    Block({{0xB0, 20, static_cast<unsigned char>(c.bite)}});
    // Raised by the test itself, so that the display's refresh does not depend on the block having
    // done it.
    p->tuning1->changed = 1;
    Tick();
    EXPECT_NEAR(hub().Tuning_bite_value_value, c.fraction, 1e-9) << c.bite;
    EXPECT_EQ(hub().Tuning_bite_value->findColour(juce::ProgressBar::foregroundColourId).getARGB(), c.colour) << c.bite;
  }
  EXPECT_NEAR(30.0 / 127, 0.236, 1e-3);
}

// ---- Page 41

TEST_F(Midi_pages, NoBendSendsEveryInstancesChordAgainThroughItsOwner) {
  if (!p->acceptsMidi()) GTEST_SKIP() << "this edition takes no MIDI";
  // A local instance: it is destroyed when the body ends, before TearDown() and before the next
  // SetUp() checks that no instance is left.
  Processor b;
  b.setRateAndBufferSizeDetails(rate, block);
  auto block_b = [&b](const Midi_list& in) { return Block_of(b, in, block); };
  // Each instance holds one note before the switch is clicked, which is where the count of 2 in
  // the printed text comes from.
  Block({{0x90, 60, 100}});
  block_b({{0x90, 64, 90}});
  Tick();

  Choose("Tuning_opt_STM_mode", 3);  // "no STM"
  EXPECT_EQ(p->tuning->opt_STM_mode, 2);
  testing::internal::CaptureStdout();
  Click("Tuning_opt_no_pitchbend");
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find(" Manager::Re_Emit_chord()"), std::string::npos);
  EXPECT_NE(said.find(" Manager.cc, L_notes.size() =2"), std::string::npos);
  EXPECT_EQ(p->tuning1->opt_no_pitchbend, 1) << "pushed at once";

  // Neither block gets any input, so a note-on in its output is one sent again, and it must leave
  // through the instance that first played it.
  const Midi_list out_a = Block();
  const Midi_list out_b = block_b({});
  EXPECT_TRUE(Has(out_a, {0x90, 60, 100})) << "A's note sounds again from A";
  EXPECT_TRUE(Has(out_b, {0x90, 64, 90})) << "B's note from B";
  for (const Bytes& m : out_a)
    if ((m[0] & 0xF0) == 0xE0) EXPECT_EQ((Bytes{m[1], m[2]}), (Bytes{0, 64})) << "centred bends from A";
  {
    // The braces release the mutex early: a std::mutex cannot be locked twice by one thread, and
    // this one is locked again below.
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    EXPECT_EQ(lirvane1->L_notes.size(), 2u);
  }
  // The player's own note-offs find the notes sent again.
  Block({{0x80, 60, 0}});
  block_b({{0x80, 64, 0}});
  // Locals are destroyed in reverse order, so this lock is released before b goes.
  std::lock_guard<std::mutex> lock(mtx_lirvane);
  EXPECT_TRUE(lirvane1->L_notes.empty());
}

// ---- Pages 49 and 50

TEST_F(Midi_pages, EachTraceToggleWritesOnlyItsOwnSwitch) {
  Tick();  // the opening's push
  Tuning& t = *p->tuning;
  Manager& m = *p->manager;
  Pitch& pitch = *p->pitch;
  // Each field is read through a function, so that plain and atomic switches are handled alike and
  // the value is the current one, not that of the moment the table was built.
  const std::vector<std::pair<const char*, std::function<int()>>> switches = {
      {"Tuning_verbose", [&] { return t.verbose; }},
      {"Manager_verbose", [&] { return m.verbose; }},
      {"Manager_verbose_mm", [&] { return m.verbose_mm; }},
      {"Pitch_verbose", [&] { return pitch.verbose; }},
      {"Pitch_verbose2", [&] { return pitch.verbose2; }},
      {"Tunplot_verbose", [&] { return p->tunplot->verbose; }},
      {"Netplot_verbose", [&] { return p->netplot->verbose; }},
      {"Markov_verbose", [&] { return p->markov->verbose.load(); }},
      {"Musician_verbose", [&] { return p->musician->verbose.load(); }},
      {"Tuning_verbose_MM1", [&] { return t.verbose_MM1.load(); }},
      {"Tuning_verbose_MMmidi", [&] { return t.verbose_MMmidi.load(); }},
      {"Tuning_verbose_MMms2", [&] { return t.verbose_MMms2.load(); }},
  };
  // With one switch on, all twelve are read: its own must be 1 and the other eleven 0. The second
  // click turns it off again, so each round starts from the same state.
  for (const auto& [id, field] : switches) {
    Click(id);
    for (const auto& [other, value] : switches)
      EXPECT_EQ(value(), std::string(other) == id ? 1 : 0) << id << " / " << other;
    Click(id);
    EXPECT_EQ(field(), 0) << id;
  }
  EXPECT_EQ(p->manager->changed, 0);
}

TEST_F(Midi_pages, MonitorPointPrintsTheNextBlockAndTheFilterLeavesOutBreathOnly) {
  if (!p->acceptsMidi()) GTEST_SKIP() << "this edition takes no MIDI";
  Click("Tuning_verbose_MM1");
  // Controller 34 is the fine half of breath, 2 + 32, and prints in hexadecimal as 22.
  Block({{0x90, 0x3C, 0x64}, {0xB0, 2, 5}, {0xB0, 34, 5}, {0xB0, 7, 5}});
  std::string text;
  {
    std::lock_guard<std::mutex> lock(p->tuning->mtx_s_MM);
    // Swapping takes the text out and leaves an empty string behind, so nothing of this block is
    // in the member when the next one runs.
    text.swap(p->tuning->s_MM);
  }
  EXPECT_NE(text.find("MM1. Input. Begin of processBlock"), std::string::npos);
  for (const char* line : {"90,3c,64,", "b0,02,05,", "b0,22,05,", "b0,07,05,"})
    EXPECT_NE(text.find(line), std::string::npos) << line;

  Choose("Tuning_opt_MM_filter", 2);  // "no breath"
  EXPECT_EQ(p->tuning->opt_MM_filter, 1);
  // The controller values are now 6 instead of 5, so a line left from the first block cannot be
  // mistaken for one of this block. Both halves of breath must be missing, while the note-off and
  // the volume stay.
  Block({{0x80, 0x3C, 0}, {0xB0, 2, 6}, {0xB0, 34, 6}, {0xB0, 7, 6}});
  {
    std::lock_guard<std::mutex> lock(p->tuning->mtx_s_MM);
    text.swap(p->tuning->s_MM);
  }
  EXPECT_NE(text.find("80,3c,00,"), std::string::npos);
  EXPECT_NE(text.find("b0,07,06,"), std::string::npos);
  EXPECT_EQ(text.find("b0,02,06,"), std::string::npos);
  EXPECT_EQ(text.find("b0,22,06,"), std::string::npos);

  // Held by a reader: the block does not wait, and its text is lost.
  Click("Tuning_verbose_MM1");
  Click("Tuning_verbose_MM3");
  std::string before;
  {
    std::lock_guard<std::mutex> lock(p->tuning->mtx_s_MM);
    // Not empty: the second swap handed the first block's text to the member.
    before = p->tuning->s_MM;
    // The block needs a thread of its own, because this one holds the mutex and may not try it
    // again. The join happens under the lock, so a block that waited for the mutex would hang the
    // test here.
    std::thread audio([this] { Block({{0x90, 0x3E, 0x64}}); });
    audio.join();
    EXPECT_EQ(p->tuning->s_MM, before);
  }
}

}  // namespace
