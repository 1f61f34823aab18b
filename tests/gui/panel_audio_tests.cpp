// The audio pages through the harness: pitch detection (44), the slide flute on a pseudo-terminal (45) and
// the internal-synthesizer choice (46); what each control stores, what the tick carries to the audio side,
// and what the instance then plays.
#include <cmath>
#include <cstring>

#include "../pitch/pitch_signals.h"
#include "../support/servo_pty.h"
#include "page_pictures.h"
#include "panel_harness.h"
#include "processor/manager.h"
#include "processor/pitch.h"
#include "state/parameters.h"
#include "synth/dynsyn.h"
#include "synth/edsyn.h"
#include "tuning/tuning.h"

namespace {

using Audio_pages = Panel_test;
using Bytes = Midi_message;

// Page_picture returns an empty file when the page does not exist, so existsAsFile covers a
// missing page as well as a picture that was not written.
TEST_F(Audio_pages, PicturesOfEveryPage) {
  Deliver();
  for (const auto& [number, name] : std::vector<std::pair<int, const char*>>{
           {44, "page44_pitch_detection"}, {45, "page45_slide_flute"}, {46, "page46_synth_choice"}})
    EXPECT_TRUE(Page_picture(hub(), number, name).existsAsFile()) << name;
}

// ---- Page 44

TEST_F(Audio_pages, DetectionOnTurnsAToneIntoItsNoteAndSilenceIntoItsEnd) {
  // The test reads its result from the MIDI the instance sends out, so an edition without MIDI
  // output has nothing to read.
  if (!p->producesMidi()) GTEST_SKIP() << "this edition sends no MIDI";
  // The instance is released and prepared again at 44100 Hz with blocks of 512, the values used to
  // build the tone; at another rate the same samples would stand for another pitch.
  p->releaseResources();
  p->setRateAndBufferSizeDetails(44100.0, 512);
  p->prepareToPlay(44100.0, 512);
  Deliver();
  // Runs the samples through the processor block by block and gathers the MIDI it sends. The
  // signal goes into channel 0 alone, and a remainder shorter than a block would be dropped; both
  // signals here are exactly 40 blocks long.
  auto play = [this](const std::vector<float>& x) {
    Midi_list out;
    // processBlock reads its input and writes its output in the same buffer, so the buffer needs
    // as many channels as the larger of the two.
    juce::AudioBuffer<float> audio(std::max(p->getTotalNumInputChannels(), p->getTotalNumOutputChannels()), 512);
    for (std::size_t at = 0; at + 512 <= x.size(); at += 512) {
      audio.clear();
      audio.copyFrom(0, 0, x.data() + at, 512);
      juce::MidiBuffer midi;
      p->processBlock(audio, midi);
      for (const auto e : midi) out.emplace_back(e.data, e.data + e.numBytes);
    }
    return out;
  };
  // Picks out the keys of one kind of message. The low half of the status byte is the channel and
  // is masked off. A note-on with velocity 0 means a note-off in MIDI, so it is not counted as a
  // start.
  auto notes = [](const Midi_list& out, int status) {
    std::vector<int> keys;
    for (const Bytes& m : out)
      if (m.size() == 3 && (m[0] & 0xF0) == status && (status != 0x90 || m[2] > 0)) keys.push_back(m[1]);
    return keys;
  };
  const std::vector<float> tone = pitch_signals::Tone(110.0, 44100.0, 512 * 40, 6, 0.3);
  const std::vector<float> silence(512 * 40, 0.0f);

  Click("Pitch_opt_detect_pitch");
  Tick();
  EXPECT_TRUE(notes(play(tone), 0x90).empty()) << "below freq. min 260: no note";
  // Silence between the two tones lets the detector come to rest, so that the second tone is
  // judged by itself.
  play(silence);

  Move("Pitch_fmin", 80);
  Tick();
  EXPECT_EQ(p->pitch1->fmin, 80.0);
  // 110 Hz is two octaves below the A of 440 Hz, key 69, so the key is 69 - 24 = 45. Comparing
  // whole lists also demands that the note starts just once during the tone.
  EXPECT_EQ(notes(play(tone), 0x90), std::vector<int>{45});
  EXPECT_EQ(notes(play(silence), 0x80), std::vector<int>{45});
}

// Works through the detector's controls with two probes on the GUI's copy: new_settings tells
// whether the tick has something to carry, and log_power_min whether the threshold was set back to
// I0.
TEST_F(Audio_pages, DetectorControlsRaiseTheCopyAndKeepTheThresholdAtI0DisplayOnesNeither) {
  Deliver();
  Pitch& g = *p->pitch;
  // With k = 20 the grid gives 1010 + 2000 = 3010, the value nearest to 3000.
  EXPECT_EQ(g.fmax, 3010.0) << "3000 lies off the grid of 1010 + 100 k: the grid value is stored";
  EXPECT_NEAR(g.r, 0.41, 1e-12);

  struct Case {
    const char* id;
    std::function<void(Audio_pages&)> act;
    bool raises, copies_I0;
  };
  // The id and value are captured by copy and the fixture comes in as an argument, so the table
  // can hold actions of different kinds under one type.
  auto move = [](const char* id, double v) { return [id, v](Audio_pages& t) { t.Move(id, v); }; };
  auto click = [](const char* id) { return [id](Audio_pages& t) { t.Click(id); }; };
  const Case cases[] = {
      {"detection", click("Pitch_opt_detect_pitch"), true, false},
      {"audio to midi", click("Pitch_opt_audio_to_midi"), true, true},
      {"variable steps", click("Pitch_opt_variable_steps"), true, true},
      {"fmin", move("Pitch_fmin", 300), true, true},
      {"fmax", move("Pitch_fmax", 4010), true, true},
      {"a_vel", move("Pitch_a_vel", 30), true, true},
      {"seuil_C", move("Pitch_seuil_C", 0.2), true, true},
      {"r", move("Pitch_r", 0.61), true, true},
      {"n_note_seuil", move("Pitch_n_note_seuil", 3), true, true},
      {"n_blank_seuil", move("Pitch_n_blank_seuil", 5), true, true},
      {"x_seuil", move("Pitch_x_seuil", 0.5), true, true},
      {"prec_pitch", move("Pitch_prec_pitch", 0.2), true, true},
      {"stabilise (7)", [](Audio_pages& t) { t.Choose("Pitch_opt_stabilise", 3); }, false, false},
      {"n_harmonics (17)", move("Pitch_n_harmonics", 10), false, false},
      {"log scale (20)", click("Pitch_opt_TF_log"), false, false},
  };
  for (const Case& c : cases) {
    g.new_settings = 0;
    // A marker that differs from I0: it survives if the handler leaves the threshold alone and is
    // overwritten if the handler copies I0 into it.
    g.log_power_min = 99.0;
    c.act(*this);
    EXPECT_EQ(g.new_settings, c.raises ? 1 : 0) << c.id;
    EXPECT_EQ(g.log_power_min, c.copies_I0 ? g.I0 : 99.0) << c.id;
  }
  EXPECT_EQ(g.opt_stabilise, 2);
  EXPECT_EQ(g.n_harmonics, 10);
  EXPECT_EQ(g.n_note_seuil, 3);

  g.new_settings = 0;
  // Relies on the table above having left fmin at 300, so this move asks for the value already
  // stored.
  Move("Pitch_fmin", 300);
  EXPECT_EQ(g.new_settings, 0) << "the value already held changes nothing";
  // I0 is the source of the threshold, so moving it has to move log_power_min with it, and the
  // tick must bring both to the audio side's copy.
  Move("Pitch_I0", -12);
  EXPECT_EQ(g.I0, -12.0);
  EXPECT_EQ(g.log_power_min, -12.0);
  Tick();
  // The tick lowers the flag once it has carried the settings, so that the next one does not carry
  // them again.
  EXPECT_EQ(g.new_settings, 0);
  EXPECT_EQ(p->pitch1->I0, -12.0);
  EXPECT_EQ(p->pitch1->log_power_min, -12.0);
  EXPECT_EQ(p->pitch1->fmin, 300.0);
}

// ---- Page 45

int pauses = 0;
// Put in place of the real wait after a port is opened, so the tests lose no time and can count
// the openings. The counter is global because the function receives nothing but the duration.
void Count_pause(std::chrono::milliseconds) { ++pauses; }

TEST_F(Audio_pages, PositionMovesTheServoOnTheTypedPortInEveryMode) {
  Deliver();
  Servo servo;
  ASSERT_FALSE(servo.path.empty()) << "openpty failed";
  Pitch& g = *p->pitch;
  // Has to be set before the slider first moves, since that move opens the port. The counter is
  // shared between tests and starts again from 0.
  g.pause_after_open = Count_pause;
  pauses = 0;
  Type("Pitch_nom_fichier_USB", servo.path);
  EXPECT_EQ(g.nom_fichier_USB, servo.path);
  EXPECT_EQ(g.opt_slide_flute, 0) << "slide off: the slider moves the servo all the same";
  // The position is sent as a single byte of the same value: 40 goes out as 0x28 and 80 as 0x50.
  // Position 0 is the exception and goes out as 1.
  for (const auto& [pos, byte] : std::vector<std::pair<int, int>>{{40, 0x28}, {0, 0x01}, {80, 0x50}}) {
    Move("Pitch_pos", pos);
    EXPECT_EQ(servo.Received(), std::vector<int>{byte}) << pos;
  }
  // Three moves and one pause mean that the port stays open from one move to the next.
  EXPECT_EQ(pauses, 1) << "one pause, when the port opened";
  Expect_path("Pitch_nom_fichier_USB", servo.path);
  // Clicked in, the field shows the whole path to edit; the setting stays.
  auto* port = Find<Path_field>("Pitch_nom_fichier_USB");
  // The focus event is called directly, in place of a real click in the field.
  port->focusGained(juce::Component::focusChangedByMouseClick);
  Deliver();
  EXPECT_EQ(port->getText().toStdString(), servo.path);
  EXPECT_EQ(g.nom_fichier_USB, servo.path);
  // The moves have raised the flag, but several of them share one tick, and the audio side
  // receives only the last position, 80.
  EXPECT_EQ(g.new_settings, 1);
  Tick();
  EXPECT_EQ(p->pitch1->pos, 80);

  Choose("Pitch_opt_slide_flute", 2);  // "manual slide"
  EXPECT_EQ(g.opt_slide_flute, 1);
  EXPECT_EQ(g.new_settings, 1);
  Tick();
  EXPECT_EQ(p->pitch1->opt_slide_flute, 1);
  for (const auto& [id, value] : std::vector<std::pair<const char*, double>>{{"Pitch_duree_min_coulisse", 1.0},
                                                                            {"Pitch_rate_cv", 0.5}}) {
    Move(id, value);
    // The flag was lowered by the tick just before, so a 0 here means that these two controls did
    // not raise it. Dx1, moved afterwards, does.
    EXPECT_EQ(g.new_settings, 0) << id << " stays on the GUI side";
  }
  EXPECT_DOUBLE_EQ(g.duree_min_coulisse, 1.0);
  EXPECT_DOUBLE_EQ(g.rate_cv, 0.5);
  Move("Pitch_Dx1", 2.0);
  EXPECT_DOUBLE_EQ(g.Dx1, 2.0);
  EXPECT_EQ(g.new_settings, 1);
}

// Tries two failures, a path that does not exist and a file that is not a terminal. Neither may
// raise the flag for the audio side.
TEST_F(Audio_pages, ADeviceThatCannotBeSetUpIsToldOnceAndNothingIsWritten) {
  Deliver();
  Pitch& g = *p->pitch;
  g.pause_after_open = Count_pause;
  Type("Pitch_nom_fichier_USB", "/nonexistent/ttyUSB9");
  g.new_settings = 0;
  alerts.shown().clear();
  // The second move meets the same failure, but the list must still hold one alert, or dragging
  // the slider would pile up messages.
  Move("Pitch_pos", 10);
  Move("Pitch_pos", 20);
  ASSERT_EQ(alerts.shown().size(), 1u);
  // The reason is taken from strerror, so the expected text follows the wording of the system the
  // test runs on.
  EXPECT_EQ(alerts.shown()[0].message, "init_serialport: Unable to open port : " + std::string(std::strerror(ENOENT)));
  EXPECT_TRUE(alerts.shown()[0].buttons.empty()) << "one OK button";
  EXPECT_EQ(g.fd, -1);
  EXPECT_EQ(g.new_settings, 0);

  // An ordinary file can be opened, so the failure comes one step later, when its terminal
  // attributes are asked for. Its contents show whether a position byte was written all the same.
  const juce::File file = juce::File::createTempFile("not_a_terminal");
  ASSERT_TRUE(file.replaceWithText("kept"));
  Type("Pitch_nom_fichier_USB", file.getFullPathName());
  alerts.shown().clear();
  // A new path gives a new alert: being told once applies to each port typed, not to the whole
  // session.
  Move("Pitch_pos", 30);
  ASSERT_EQ(alerts.shown().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the message and leaves the system's reason open.
  EXPECT_EQ(alerts.shown()[0].message.rfind("init_serialport: Couldn't get term attributes", 0), 0u);
  EXPECT_EQ(file.loadFileAsString(), "kept");
  EXPECT_EQ(g.new_settings, 0);
  file.deleteFile();
}

// ---- Page 46

TEST_F(Audio_pages, TheSynthesizerChoiceSwitchesTheSevenControlsAndIsPushed) {
  Deliver();
  Tick();
  Choose("Tuning_opt_syn", 1);  // "none"
  EXPECT_EQ(p->tuning->opt_syn, 0);
  EXPECT_EQ(p->manager->changed, 1);
  for (const char* id : {"EdSyn_choix_PC", "EdSyn_choix_volume", "EdSyn_choix_sature"})
    EXPECT_FALSE(Find<juce::Component>(id)->isEnabled()) << id;
  Tick();
  EXPECT_EQ(p->tuning1->opt_syn, 0);
  // Each item stores its id less one, and only value 1 enables the sound controls. The list ends
  // on item 2 again to show that they come back after having been disabled, and to leave the
  // choice that is repeated below.
  for (const auto& [item, value] : std::vector<std::pair<int, int>>{{2, 1}, {3, 2}, {4, 3}, {2, 1}}) {
    Choose("Tuning_opt_syn", item);
    EXPECT_EQ(p->tuning->opt_syn, value);
    EXPECT_EQ(Find<juce::Component>("EdSyn_choix_volume")->isEnabled(), value == 1) << item;
  }
  p->manager->changed = 0;
  Choose("Tuning_opt_syn", 2);
  EXPECT_EQ(p->manager->changed, 0) << "the choice already made does nothing";
}

TEST_F(Audio_pages, SoundSlidersQueueOnTheSixteenChannelsAndTheProgramFollowsTheHost) {
  Deliver();
  EdSyn& e = *p->edsyn;
  // Takes the whole queue by a swap under its lock and leaves it empty, so each check sees only
  // what was queued since the one before.
  auto queued = [&e] {
    std::lock_guard<std::mutex> lock(e.mtx_L_midi_messages);
    Midi_list all;
    all.swap(e.L_midi_messages);
    return all;
  };
  // Throws away what was queued before the first slider is moved.
  queued();
  // Builds a control change for all sixteen channels, the channel being the low half of the status
  // byte. Volume 100 gives B0 07 64 for the first channel and BF 07 64 for the last.
  auto every_channel = [](unsigned char cc, unsigned char v) {
    Midi_list all;
    for (int ch = 0; ch < 16; ++ch) all.push_back({static_cast<unsigned char>(0xB0 + ch), cc, v});
    return all;
  };
  Move("EdSyn_choix_volume", 100);
  EXPECT_EQ(queued(), every_channel(7, 100));
  Move("EdSyn_choix_sature", 10);
  EXPECT_EQ(queued(), every_channel(92, 10));
  Move("EdSyn_choix_sature", 10);
  EXPECT_TRUE(queued().empty());

  Move("EdSyn_choix_PC", 2);
  EXPECT_EQ(e.choix_PC, 2);
  // The program is stored and passed to the host even though nothing is queued, so those two steps
  // do not depend on finding an instrument.
  EXPECT_TRUE(queued().empty()) << "no instrument of the table has 0/0/2";
  EXPECT_EQ(p->parameters->Host_value(3), 2);
  EXPECT_EQ(Find<juce::Slider>("EdSyn_choix_PC")->getMinimum(), 1.0);

  Click("DynSyn_opt_dynsyn");
  EXPECT_EQ(p->dynsyn->opt_dynsyn, 0);
  Click("DynSyn_opt_dynsyn");
  EXPECT_EQ(p->dynsyn->opt_dynsyn, 1);
}

TEST_F(Audio_pages, ANoteHeldAcrossNoneAndBackFallsSilent) {
  if (p->midisyn.started == 0) GTEST_SKIP() << "this edition runs no internal synthesizer";
  Deliver();
  Tick();
  // Returns the highest level in channel 0 over a number of blocks. The blocks carry no MIDI, so
  // whatever sounds comes from notes already held.
  auto level = [this](int blocks) {
    float peak = 0.0f;
    juce::AudioBuffer<float> audio(std::max(p->getTotalNumInputChannels(), p->getTotalNumOutputChannels()), block);
    for (int i = 0; i < blocks; ++i) {
      audio.clear();
      juce::MidiBuffer midi;
      p->processBlock(audio, midi);
      peak = std::max(peak, audio.getMagnitude(0, 0, block));
    }
    return peak;
  };
  // Only the note-on is sent, and no note-off follows anywhere in the test, so the silence at the
  // end has to come from the change of engine.
  Block({{0x90, 60, 100}});
  EXPECT_GT(level(100), 1e-3f) << "the sinus sounds";
  Choose("Tuning_opt_syn", 1);  // "none"
  Tick();
  // The result is not used. The blocks are run so that the audio side works for a while with the
  // synthesizer off before it is chosen again.
  level(10);
  Choose("Tuning_opt_syn", 2);  // "MidiSyn"
  Tick();
  // Four seconds of sound, counted in blocks, are passed over before measuring, so that the tail
  // of the release is not taken for a note still held.
  level(int(4 * rate / block));  // the release runs its course
  EXPECT_LT(level(20), 1e-5f) << "the held note was released when the engine was left";
}

}  // namespace
