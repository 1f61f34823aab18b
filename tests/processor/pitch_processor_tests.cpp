// The pitch detector inside a Processor: synthetic audio on input channel 0, block by block, with detection
// switched on and set on the GUI side and carried over by the manager's exchange, as the control pages do;
// the retuned note groups that come out in the block's MIDI.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <poll.h>
#include <unistd.h>

#include "../pitch/pitch_signals.h"
#include "../support/pitch_clock.h"
#include "instance_fixture.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "processor/pitch.h"

using namespace pitch_signals;

namespace {

const Pitch_clock_standing standing_clock;

using Bytes = std::vector<unsigned char>;
constexpr double fs44 = 44100.0;
constexpr int n512 = 512;
constexpr int blocks_per_tick = 9;  // the GUI tick comes every 100 ms, about 9 blocks of 512 at 44.1 kHz

// One note as it left the processor: its output channel, key and pitch (key and bend).
struct Out_note {
  int ch, key;
  double pitch;
};

struct Detection : Instance_test {
  std::unique_ptr<Processor> proc;
  std::vector<Bytes> out;           // everything the blocks sent since the last Clear
  std::vector<Out_note> started;    // note-ons since the last Clear, with the bend that preceded each
  std::map<std::pair<int, int>, int> sounding;  // (output channel, key) -> notes on
  int bend[16];                     // the last bend of each output channel, 8192 = none
  int blocks = 0;

  void SetUp() override {
    Instance_test::SetUp();
    if (HasFatalFailure()) return;
    proc = std::make_unique<Processor>();
    proc->tuning->opt_syn = 0;  // MIDI only: the detection path, not the synthesizer
    proc->setRateAndBufferSizeDetails(fs44, n512);  // as a host does before playing
    proc->prepareToPlay(fs44, n512);
    std::fill(std::begin(bend), std::end(bend), 8192);
  }
  void TearDown() override { proc.reset(); }

  // A control page changes detector settings on the GUI-side copy; the next tick carries them over.
  void Set(const std::function<void(Pitch&)>& change) {
    change(*proc->pitch);
    proc->pitch->new_settings = 1;
    proc->manager->Exchange();
  }
  void Detect_on(double fmin = 260.0) {
    Set([fmin](Pitch& g) {
      g.opt_detect_pitch = 1;
      g.fmin = fmin;
    });
  }

  // One host block: x (n samples, or null for none) as the mono input in channel 0.
  void Block(const float* x, int n, int channels = 2) {
    juce::AudioBuffer<float> audio(channels, n);
    audio.clear();
    if (x && channels > 0) audio.copyFrom(0, 0, x, n);
    juce::MidiBuffer midi;
    proc->processBlock(audio, midi);
    for (const auto e : midi) Record(Bytes(e.data, e.data + e.numBytes));
    if (++blocks % blocks_per_tick == 0) proc->manager->Exchange();
  }
  void Play(const std::vector<float>& x, int n = n512) {
    for (size_t i = 0; i + size_t(n) <= x.size(); i += size_t(n)) Block(x.data() + i, n);
  }
  void Silence(int n_blocks) { Play(std::vector<float>(size_t(n_blocks) * n512, 0.0f)); }

  void Record(Bytes m) {
    for (size_t i = 1; i < m.size(); i++) EXPECT_LT(m[i], 0x80) << "a data byte with its top bit set";
    const int kind = m[0] & 0xF0, ch = m[0] & 0x0F;
    if (kind == 0xE0) bend[ch] = m[1] + 128 * m[2];
    if (kind == 0x80 || kind == 0x90) {
      int& on = sounding[std::make_pair(ch, int(m[1]))];
      if (kind == 0x90 && m[2] > 0) {
        EXPECT_EQ(on++, 0) << "key " << int(m[1]) << " started twice on channel " << ch;
        started.push_back({ch, m[1], m[1] + (bend[ch] - 8192) / 4096.0});
      } else {
        EXPECT_EQ(on--, 1) << "note-off of key " << int(m[1]) << " that does not sound";
      }
    }
    out.push_back(std::move(m));
  }
  void Clear() {
    out.clear();
    started.clear();
  }
  int Sounding() const {
    int n = 0;
    for (const auto& s : sounding) n += s.second;
    return n;
  }
  int Count(int kind) const {
    int n = 0;
    for (const Bytes& m : out) n += (m[0] & 0xF0) == kind;
    return n;
  }
};

// The note started is the lattice candidate nearest the tone's pitch: within half a semitone of it, the
// same as the note in the shared lattice and the pitch the detector was told was chosen.
void Expect_retuned(const Detection& t, double f, const char* what) {
  ASSERT_EQ(t.started.size(), 1u) << what;
  const Out_note& n = t.started[0];
  EXPECT_EQ(n.key, int(std::floor(Pitch_of(f) + 0.5))) << what;
  EXPECT_NEAR(n.pitch, Pitch_of(f), 0.5) << what;
  ASSERT_EQ(lirvane1->L_notes.size(), 1u) << what;
  const Note& lattice_note = lirvane1->L_notes[0];
  EXPECT_EQ(n.ch, lattice_note.ch_out) << what;
  EXPECT_NEAR(n.pitch, lattice_note.pitch_out, 1.0 / 4096) << what;
  EXPECT_NEAR(lattice_note.pitch_in, Pitch_of(f), 0.02) << what << ": the detected pitch";
  EXPECT_EQ(lattice_note.pitch_out, t.proc->pitch1->pitch_flute) << what;
}

}  // namespace

// Detection is off until the exchange carries the GUI side's switch over; then the tone becomes one
// retuned note, and silence ends it.
TEST_F(Detection, SineBecomesARetunedNoteOnceTheExchangeSwitchesDetectionOn) {
  const std::vector<float> sine = Tone(440.0, fs44, n512 * 10, 1, 0.1);
  proc->pitch->opt_detect_pitch = 1;  // not yet sent
  Play(sine);
  EXPECT_TRUE(out.empty());

  Detect_on();
  ASSERT_EQ(proc->pitch1->opt_detect_pitch, 1);
  Play(sine);
  Expect_retuned(*this, 440.0, "440 Hz");
  EXPECT_EQ(Sounding(), 1);

  proc->manager->Exchange();  // the results reach the GUI side for the analysis windows
  EXPECT_NEAR(proc->pitch->pitch_detected, 69.0, 0.01);
  EXPECT_NEAR(proc->pitch->period, 100.23, 0.01);
  EXPECT_EQ(proc->pitch->key_on, 69);
  EXPECT_EQ(proc->pitch->redraw, 1);

  Clear();
  Silence(6);
  EXPECT_EQ(Sounding(), 0) << "no note is left sounding after silence";
  EXPECT_TRUE(lirvane1->L_notes.empty());
  EXPECT_EQ(proc->pitch1->key_on, -1);
}

// A just interval from the lattice reference (middle C) comes out at exactly that interval: the bend
// carries the detected frequency, not the nearest equal-tempered key's.
TEST_F(Detection, JustFifthAboveTheReferenceKeepsItsBend) {
  const double f = 261.6255653 * 1.5;  // 67.0196 semitones
  Detect_on();
  Play(Tone(f, fs44, n512 * 6, 6, 0.2));
  Expect_retuned(*this, f, "3/2");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].key, 67);
  EXPECT_NEAR(started[0].pitch, Pitch_of(f), 0.005);
}

// Sines and harmonic tones across the range of a voice or a wind instrument, with fmin lowered for the
// low ones; each tone, then silence, in a fresh window.
TEST_F(Detection, TonesOfKnownFrequencyStartTheirKeys) {
  struct Case {
    double f;
    int harmonics;
  };
  Detect_on(70.0);
  ASSERT_EQ(proc->pitch1->fmin, 70.0);
  for (const Case c : {Case{82.4, 1}, Case{82.4, 10}, Case{110.0, 6}, Case{196.0, 1}, Case{293.7, 8},
                       Case{440.0, 3}, Case{659.3, 1}, Case{880.0, 5}, Case{987.8, 1}}) {
    Clear();
    Play(Tone(c.f, fs44, n512 * 15, c.harmonics, 0.3, 0.7));
    const std::string what = std::to_string(c.f) + " Hz, " + std::to_string(c.harmonics) + " harmonics";
    Expect_retuned(*this, c.f, what.c_str());
    Silence(15);
    EXPECT_EQ(Sounding(), 0) << what;
  }
}

// At the default fmin (260 Hz) a window is one block of 512 samples: a low tone's period does not fit
// twice and nothing is found, until a lower fmin reaches the audio side.
TEST_F(Detection, LowToneNeedsTheLowerFminFromTheGuiSide) {
  const std::vector<float> low = Tone(110.0, fs44, n512 * 15, 6, 0.3);
  Detect_on();
  Play(low);
  EXPECT_EQ(Count(0x90), 0);
  Set([](Pitch& g) { g.fmin = 90.0; });
  EXPECT_EQ(proc->pitch1->K_blocks, 1) << "resized at the next block, not by the exchange";
  Play(low);
  Expect_retuned(*this, 110.0, "110 Hz");
  EXPECT_EQ(proc->pitch1->K_blocks, 2);
}

TEST_F(Detection, NoiseStartsNoNote) {
  Detect_on();
  Play(Noise(n512 * 60, 0.3));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(lirvane1->L_notes.empty());
}

// A slow glide keeps one note: the detector's bends move the note's detected pitch only, the retuned note
// keeps its lattice pitch, and the GUI side follows the glide.
TEST_F(Detection, GlideHoldsOneNoteAtItsLatticePitch) {
  Detect_on();
  Play(Glide(62.0, 64.0, fs44, n512 * 200, 0.2));
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].key, 62);
  EXPECT_EQ(Count(0xE0), 1) << "only the note-on group's bend";
  proc->manager->Exchange();
  EXPECT_NEAR(proc->pitch->pitch_detected, 64.0, 0.05);
  ASSERT_EQ(lirvane1->L_notes.size(), 1u);
  EXPECT_NEAR(lirvane1->L_notes[0].pitch_in, 64.0, 0.05);
  EXPECT_NEAR(lirvane1->L_notes[0].pitch_out, started[0].pitch, 1.0 / 4096);
  Silence(6);
  EXPECT_EQ(Sounding(), 0);
}

// The detector's notes come in on the audio-side tuning's input channel, which the control pages set on
// the GUI-side tuning.
TEST_F(Detection, NotesComeInOnTheTuningsInputChannel) {
  proc->tuning->ch_in = 3;
  proc->manager->changed = 1;
  Detect_on();
  Play(Tone(440.0, fs44, n512 * 6, 3, 0.2));
  Expect_retuned(*this, 440.0, "on channel 3");
  EXPECT_EQ(lirvane1->L_notes.at(0).ch_in, 3);
  Silence(6);
  EXPECT_EQ(Sounding(), 0);
}

// A new pitch further than x_seuil from the last ends the note and starts the next.
TEST_F(Detection, MelodyEndsEachNoteBeforeTheNext) {
  Detect_on();
  for (double f : {440.0, 523.3, 392.0}) Play(Tone(f, fs44, n512 * 6, 4, 0.2));
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0].key, 69);
  EXPECT_EQ(started[1].key, 72);
  EXPECT_EQ(started[2].key, 67);
  EXPECT_EQ(Sounding(), 1);
  EXPECT_EQ(lirvane1->L_notes.size(), 1u);
}

// The servo's end of a pseudo-terminal standing in for the slide flute's USB serial device.
struct Servo {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  std::string path;
  Servo() {
    if (master != -1 && grantpt(master) == 0 && unlockpt(master) == 0) path = ptsname(master);
  }
  ~Servo() {
    if (master != -1) close(master);
  }
  std::vector<int> Received() {  // read one byte at a time until the line stays quiet for 100 ms
    std::vector<int> bytes;
    pollfd p{master, POLLIN, 0};
    unsigned char b;
    while (poll(&p, 1, 100) == 1 && read(master, &b, 1) == 1) bytes.push_back(b);
    return bytes;
  }
};

// The loop of the slide flute: the detected note chooses a reachable lattice candidate and the servo
// position that gives it; the GUI tick carries the target over and moves the servo part of the way there.
TEST_F(Detection, SlideFluteServoMovesTowardThePositionOfTheChosenPitch) {
  Servo servo;
  ASSERT_FALSE(servo.path.empty()) << "no pseudo-terminal";
  proc->pitch->nom_fichier_USB = servo.path;
  proc->pitch->pause_after_open = [](std::chrono::milliseconds) {};
  Set([](Pitch& g) {
    g.opt_detect_pitch = 1;
    g.opt_slide_flute = 2;
    g.pos = 40;
  });
  Play(Tone(440.0, fs44, n512 * 6, 5, 0.2));
  ASSERT_EQ(started.size(), 1u);

  proc->manager->Exchange();
  const Pitch& g = *proc->pitch;
  const double chosen = lirvane1->L_notes.at(0).pitch_out;
  EXPECT_EQ(g.pitch_flute, chosen);
  EXPECT_LE(g.pitch_low, chosen);
  EXPECT_GE(g.pitch_high, chosen);
  ASSERT_GE(g.pos_target, g.pos_min);
  ASSERT_LE(g.pos_target, g.pos_max);
  const double step = (g.pitch_high - g.pitch_low) / (g.pos_max - g.pos_min);
  EXPECT_NEAR(proc->pitch1->convert_pos_to_pitch(g.pos_target), chosen, step) << "the target gives that pitch";

  proc->pitch->Servo_step();
  const int moved = int(g.pos_target * 0.3 + 40 * 0.7);
  EXPECT_EQ(servo.Received(), std::vector<int>{moved});
  proc->manager->Exchange();
  EXPECT_EQ(proc->pitch1->pos, moved) << "the new position reaches the audio side's model";
  proc->pitch->Close_serialport();
}

// Settings that would divide by zero, and blocks with nothing in them, through the exchange and the block
// loop: no crash, only valid MIDI (checked on every message), and a sine is still found after them.
TEST_F(Detection, BadBoundsAndEmptyBlocksAreHarmless) {
  struct Case {
    const char* name;
    void (*set)(Pitch&);
  };
  for (const Case& c : {Case{"fmin 0", [](Pitch& g) { g.fmin = 0.0; }},
                        Case{"fmin negative", [](Pitch& g) { g.fmin = -260.0; }},
                        Case{"fmax 0", [](Pitch& g) { g.fmax = 0.0; }},
                        Case{"fmax negative", [](Pitch& g) { g.fmax = -3000.0; }}}) {
    Set([&c](Pitch& g) {
      g.opt_detect_pitch = 1;
      g.fmin = 260.0;  // the defaults, then the case's bound
      g.fmax = 3000.0;
      c.set(g);
    });
    Clear();
    Block(nullptr, 0);        // a block of zero samples
    Block(nullptr, n512, 0);  // no input channel: read as silence
    Silence(12);
    EXPECT_TRUE(out.empty()) << c.name;
    Play(Tone(440.0, fs44, n512 * 24, 1, 0.1));
    ASSERT_EQ(started.size(), 1u) << c.name;
    EXPECT_EQ(started[0].key, 69) << c.name;
    EXPECT_TRUE(std::isfinite(proc->pitch1->pitch_detected)) << c.name;
    Silence(50);
    EXPECT_EQ(Sounding(), 0) << c.name;
  }
}
