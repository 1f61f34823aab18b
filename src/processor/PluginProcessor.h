#pragma once
// The host's audio-processor object: one per plug-in instance. It creates, wires and deletes every
// per-instance object, shares one lattice of sounding notes with the other instances of the process, and
// runs the block loop on the host's audio thread. The edition (Analyzer, DovoZO, Synth) is the name the
// build gives the plug-in; code that must behave differently compares getName() with "Lirvane_DovoZO".
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>
#include <vector>

#include "processor/posted_job.h"
#include "processor/trace_queue.h"
#include "synth/midisyn.h"
#include "tuning/tuning.h"

class Com;
class DynSyn;
class EdSyn;
class Manager;
class Markov;
class Midi;
class Musician;
class Netplot;
class Parameters;
class Pitch;
class Tunplot;

// The notes a test sequence holds, as the note-offs that end them.
struct Test_notes {
  static constexpr int capacity = 2;
  unsigned char off[capacity][3]{};
  int count = 0;
};

class Processor : public juce::AudioProcessor, public juce::AudioProcessorParameter::Listener {
 public:
  Processor();
  ~Processor() override;

  const juce::String getName() const override;
  void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
  void releaseResources() override;
  void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
  double getTailLengthSeconds() const override;
  bool acceptsMidi() const override;
  bool producesMidi() const override;
  bool isMidiEffect() const override;
  juce::AudioProcessorEditor* createEditor() override;
  bool hasEditor() const override;
  int getNumPrograms() override;
  int getCurrentProgram() override;
  void setCurrentProgram(int index) override;
  const juce::String getProgramName(int index) override;
  void changeProgramName(int index, const juce::String& newName) override;
  void getStateInformation(juce::MemoryBlock& destData) override;
  void setStateInformation(const void* data, int sizeInBytes) override;
  void updateTrackProperties(const TrackProperties& properties) override;
  bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
  void parameterValueChanged(int parameterIndex, float newValue) override;
  void parameterGestureChanged(int parameterIndex, bool gestureIsStarting) override;

  bool Is_DovoZO() const;  // the MIDI-effect edition runs no internal synthesizer

  // Note treatment (audio thread; takes mtx_tuning1, then mtx_lirvane, itself): applies one message to the
  // audio-side tuning and the shared lattice and appends what results to `results`. May rewrite the
  // message's status byte (a note-on of a sounding key becomes its note-off).
  void Treatment_midi_message(Midi_message& message, Midi_list& results);
  // The note-on group of one note on output channel ch_out: the position code in the form `mode` chooses
  // (0 controllers with the note's identity, 1 SysEx, 2 none), the pitch bend for d = pitch_out - key_out,
  // controller 2 = vel and the note-on. `position` is absolute (relative to the lattice origin). The note
  // treatment passes the GUI-side tuning's opt_STM_mode; what the panel queues into a manager list (a
  // chord played or sent again, a click on a view) passes 0, so that its release finds the note.
  // Appends only; takes no lock.
  void Add_STM_message_note_on(int mode, int ch_in, int key_in, const std::vector<int>& position, int lead,
                               int ch_out, int key_out, int vel, double d, Midi_list& list);
  // The controller form for a lattice position without a key (the displays' clicks): its pitch from the
  // GUI-side lattice copy's origin, output channel 0.
  void Add_STM_message_note_on(int ch_in, const std::vector<int>& position, int lead, int vel, Midi_list& list);
  // The note-off group; mode is the GUI-side tuning's opt_STM_mode (0: with the note's identity).
  void Add_STM_message_note_off(int mode, int ch_in, int key_in, int ch_out, int key_out, Midi_list& list);
  // MIDI monitor: appends the text of the messages to the GUI-side tuning's s_MM (nothing when empty).
  void Print_Midi_Messages(const Midi_list& list, const char* title);
  void Print_Midi_Messages(const juce::MidiBuffer& buffer, const char* title);
  // Appends a copy of every message of `from` to `to`, in order.
  static void Copy_L_midi_messages(const Midi_list& from, Midi_list& to);
  // Ends a sounding note of the shared lattice through the instance that started it: appends the release
  // (the marked note-on of its input channel and key with velocity 48, then controller 2 = 0; see
  // Release_bytes) to the manager list of the processor whose owner_id is note.owner, whose treatment turns
  // it into that note's note-off, or drops it when the note has ended meanwhile.
  // Caller holds mtx_lirvane. wait = true (message thread) locks the owner's list mutex; the audio thread
  // passes false and only try-locks it. Returns false when no live instance owns the note or the list was
  // busy (nothing queued).
  static bool Queue_release_to_owner(const Note& note, bool wait = true);
  // The live instance that started a note (its owner_id is note.owner and it still has its manager), or
  // null when it is gone. Caller holds mtx_lirvane.
  static Processor* Owner_of(const Note& note);
  // The GUI-side settings and detector settings to the audio side while no editor is open (a restored
  // state, host automation): at once on the message thread, else posted there. Any thread but the audio
  // thread.
  void Push_settings();
  // The GUI-side settings and detector settings to the audio side now, editor open or not (under the
  // instance's gate, any thread but the audio thread): a restored state holds from the next block on.
  void Push_to_audio_side();

  // Every job the instance hands to the message thread runs through this gate, which the destructor closes
  // first. Declared first, so that it exists before any job and outlives them all.
  const Job_gate_ptr jobs = std::make_shared<Job_gate>();
  Com* p_com = nullptr;  // the GUI hub while an editor is open
  EdSyn* edsyn = nullptr;
  Midisyn midisyn;
  DynSyn* dynsyn = nullptr;
  Tuning* tuning1 = nullptr;  // audio side, working on the shared lattice
  std::mutex mtx_tuning1;     // taken before mtx_lirvane
  Pitch* pitch1 = nullptr;    // audio-side detector
  std::mutex mtx_pitch1;
  Midi_message mess_event;
  std::vector<int> L_n_work;
  Midi_message mess_host;
  Midi_message mess_work;
  Midi_list L_midi_in;
  Midi_list L_midi_out;
  // The test sequences' counters (pitch bend, breath, expression): 0 idle, else the next step. The panel
  // starts one through Start_test; the block loop steps it.
  std::atomic<int> test_pitch_bend{0}, test_breath{0}, test_expression{0};
  // Starts a test sequence from its first step (message thread, under the tuning lock); a run still going
  // first ends the notes it holds.
  void Start_test(std::atomic<int>& counter);
  std::chrono::steady_clock::time_point time_block{};
  Tuning* tuning = nullptr;  // GUI side
  Manager* manager = nullptr;
  Lirvane* lattice = nullptr;  // GUI-side copy of the lattice
  Tunplot* tunplot = nullptr;
  Netplot* netplot = nullptr;
  Pitch* pitch = nullptr;  // GUI-side copy of the detector
  Markov* markov = nullptr;
  Musician* musician = nullptr;
  Midi* midi = nullptr;
  Parameters* parameters = nullptr;
  std::vector<unsigned char> L_bytes;  // records for the network link
  std::mutex mtx_L_bytes;
  Midi_list L_midi_EC_out;
  Midi_list L_midi_EC_carry;  // received messages taken from EC_in, left by the link's time budget for the next block
  int verbose = 0;

  const int owner_id;  // the owner of the notes this instance starts; never reused
  // Work state of the block loop and the note treatment (audio thread).
  // The block's MIDI: the test sequences' messages, which come first, and the treated ones. Kept as lists
  // (a framework MIDI buffer inserts each event by a scan from its start).
  Midi_list L_block_test;
  Midi_list L_block;
  Note note_work;                   // the note being entered
  std::vector<int> L_n_work2;       // second candidate of a detector note
  std::vector<int> L_ln_min_copy;   // the lattice reference as the note-on road found it
  int source_midi = 0;              // 1 while the external-synthesizer selector's list is treated
  bool engine_fed = false;          // the last block fed the wavetable engine (opt_syn 1)
  Test_notes test_held[3];          // the notes each test sequence has started and not yet ended
  Trace_queue trace_queue;          // lines the audio thread reports without a trace switch
  Gated_timer trace_printer{jobs, [this] { trace_queue.Print_pending(std::cout, std::cerr); }, 100};
  Posted_job settings_push{jobs, [this] { Push_settings_now(); }};

  // The running engine instance: its rate code, and the size of the output buffers it was started with
  // (the block loop renders at most engine_block_frames samples into at most engine_outputs channels).
  int sample_rate_code = -1;
  int engine_block_frames = 0;
  int engine_outputs = 0;

 private:
  // Steps of the block loop.
  void Drain_source(Midi_list& list, std::mutex* mtx, int print, const char* title, const char* busy);
  void Drain_link(int print);  // EC_in within the link's budget
  // At most `limit` messages from the front of `list` into `to`, under a try-lock of `mtx` (the busy line
  // when it is held); false when it was held.
  bool Take_messages(Midi_list& list, std::mutex* mtx, const char* busy, std::size_t limit, Midi_list& to);
  void Emit_results(bool to_link);  // L_midi_out into the block's MIDI (and the link's queue), then emptied
  bool Midi_control_filter(const unsigned char* bytes, int n);  // true: the host event is consumed
  void Test_sequences(Midi_list& block, double fs, int n);
  void Synth_stage(juce::AudioBuffer<float>& buffer);
  void Synth_input(int choice, const unsigned char* bytes, int n);
  void Release_engine();  // pedals up and every key's note-off on the 16 channels
  void Load_meter(std::chrono::steady_clock::time_point start, double fs, int n);
  void Hand_off_to_link();
  void Write_output(juce::MidiBuffer& midi);
  Midi_list Block_messages() const;  // test messages, then treated ones (for the monitor)
  // Roads of the note treatment.
  void Received_identity(int c, int& ch, int& key) const;
  void Note_on_road(int c, int k, int v, Midi_list& results);
  void Detector_note(int c, int k, double X_ref, Note& note);
  // identity: c and k are the note's own identity (a release), not a message to read through the channel's mode.
  void Note_off_road(int c, int k, bool toggled, Midi_list& results, bool identity = false);
  void Release_road(int c, int k, Midi_list& results);
  void Pitch_bend_road(int c, int l, int m, Midi_list& results);
  void Controller_road(int c, int n, int v, Midi_list& results);
  void Breath_rule(int c, int v, Midi_list& results);
  void Bite_rule(int c, int v);
  void Position_sysex(const Midi_message& m);

  static BusesProperties lirvane_buses();  // "Input" and "Sidechain" mono, "Output" stereo
  void Create_host_parameters();
  void Stop_engine();
  void Push_settings_now();  // message thread

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Processor)
};

// Process-wide registry of the live instances, in order of creation; guarded by mtx_lirvane.
extern std::vector<Processor*> L_processors;

// Installed by the network link: wakes its sender after the block loop has appended records to L_bytes.
// Never blocks.
extern void (*Link_wake_sender)(EC_Sender*);

// The engine's rate code of a sample rate (truncated to an integer), or -1 for an unsupported rate.
int Rate_code(double sample_rate);
