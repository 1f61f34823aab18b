#pragma once
// The host's audio-processor object: one per plug-in instance. It creates, wires and deletes every
// per-instance object, shares one lattice of sounding notes with the other instances of the process, and
// runs the block loop on the host's audio thread. The edition (Analyzer, DovoZO, Synth) is the name the
// build gives the plug-in; code that must behave differently compares getName() with "Lirvane_DovoZO".
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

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
  int test_pitch_bend = 0, test_breath = 0, test_expression = 0;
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
  int verbose = 0;

  const int owner_id;  // the owner of the notes this instance starts; never reused
  // The running engine instance: its rate code, and the size of the output buffers it was started with
  // (the block loop renders at most engine_block_frames samples into at most engine_outputs channels).
  int sample_rate_code = -1;
  int engine_block_frames = 0;
  int engine_outputs = 0;

 private:
  static BusesProperties lirvane_buses();  // "Input" and "Sidechain" mono, "Output" stereo
  void Create_host_parameters();
  void Stop_engine();

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Processor)
};

// Process-wide registry of the live instances, in order of creation; guarded by mtx_lirvane.
extern std::vector<Processor*> L_processors;

// The engine's rate code of a sample rate (truncated to an integer), or -1 for an unsupported rate.
int Rate_code(double sample_rate);
