#pragma once
// The state holder of one instance: what the host saves with its project, the five automatable host
// parameters, the floating windows' geometry, and the one-shot requests of the MIDI-control commands.
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "processor/posted_job.h"

class Com;
class DynSyn;
class EdSyn;
class Lirvane;
class Manager;
class Markov;
class Midi;
class Musician;
class Netplot;
class Pitch;
class Processor;
struct Loaded_state;
class Tuning;
class Tunplot;

class Parameters {
 public:
  Com* p_com = nullptr;  // set by the editor, used only while the processor's hub pointer is set

  // Written by the floating windows on the message thread, read by a save on the host's thread.
  struct Window_geometry {
    std::atomic<int> cx{20}, cy{20}, wx{600}, wy{600};
  };
  Window_geometry windows[9];

  Processor* processor = nullptr;  // the owning instance
  Tuning* tuning = nullptr;
  Lirvane* lattice = nullptr;
  Manager* manager = nullptr;
  Pitch* pitch = nullptr;
  Tunplot* tunplot = nullptr;
  Netplot* netplot = nullptr;
  Markov* markov = nullptr;
  Musician* musician = nullptr;
  EdSyn* edsyn = nullptr;
  Midi* midi = nullptr;
  DynSyn* dynsyn = nullptr;

  // In index order: Tuning_leader, Tuning_i_dim, Tuning_N_keys, EdSyn_choix_PC, Midi_choix_PC.
  juce::RangedAudioParameter* host_parameters[5] = {};

  // The list texts of the last save or load.
  std::string S_Tuning_L_temperaments_name, S_Tuning_L_temperaments, S_Manager_L_chords_name, S_Manager_L_chords;

  // One-shot requests of the MIDI-control commands: written by the audio thread (flags by atomic
  // exchange, each value before its flag), taken by the GUI tick. Not saved.
  std::atomic<std::uint8_t> req_hold{0}, req_change_chord{0};
  std::atomic<std::uint8_t> req_opt_candidate{0};
  std::atomic<int> val_opt_candidate{0};
  std::atomic<std::uint8_t> req_opt_avoid_same{0};
  std::atomic<int> val_opt_avoid_same{0};
  std::atomic<std::uint8_t> req_best_reson{0};
  std::atomic<int> val_best_reson{0};
  std::atomic<std::uint8_t> req_I_key_min{0};
  std::atomic<int> val_I_key_min{48};
  std::atomic<std::uint8_t> req_I_key_max{0};
  std::atomic<int> val_I_key_max{96};
  std::atomic<std::uint8_t> req_opt_restrict_D{0};
  std::atomic<int> val_opt_restrict_D{0};
  std::atomic<std::uint8_t> req_reset_notes{0}, req_reset_all_notes{0}, req_reset_pitch{0};

  Parameters(Job_gate_ptr jobs, Tuning* tuning, Lirvane* lattice, Manager* manager, Pitch* pitch, Tunplot* tunplot, Netplot* netplot,
             Markov* markov, Musician* musician, EdSyn* edsyn, Midi* midi, DynSyn* dynsyn);
  ~Parameters();

  // Every attribute of the state table into one Params element in JUCE's binary XML container.
  void Save_parameters(juce::MemoryBlock& destData);
  // A damaged state changes nothing; any other is applied at once, the audio side included. Under the
  // instance's gate, and while an editor is open on the message thread or with it held.
  void Load_parameters(Processor* processor, const void* data, int sizeInBytes);
  // Never blocks and never drops a change, so any thread may call it: marks the parameter and posts the
  // handlers to the message thread.
  void Transmit_Automation_Parameters(Processor* processor, int index);
  // Runs at once the handlers that Transmit_Automation_Parameters posted (message thread).
  void Apply_posted_automation() { poster.Run_now_if_pending(); }
  // A host parameter's current value as its handler reads it: a boolean as value >= 0.5, the others
  // rounded to an integer.
  int Host_value(int index) const;
  // What the last load corrected, once, for the panel to show when it is on screen (message thread).
  std::string Take_load_report() { return std::exchange(load_report, std::string()); }
  // Sets host parameter `index` to `value` and tells the host, when it differs (the message thread, or a
  // host's thread loading a state).
  void Push_host_parameter(int index, int value);

 private:
  void Apply_state(const Loaded_state& state);
  void Apply_lists(const Loaded_state& state);
  void Push_host_parameters(Loaded_state& state);
  void Handle_automation(int index);
  void Handle_pending_automation();

  // Automation may arrive on the audio thread, which must not allocate: a change is a bit of `pending`
  // and one job made in advance, which runs the handlers on the message thread.
  Job_gate_ptr jobs;
  std::atomic<unsigned> pending{0};
  Posted_job poster{jobs, [this] { Handle_pending_automation(); }};
  // What the owners were constructed with, for the texts whose default is their construction value.
  std::vector<std::string> constructed_text;
  std::string load_report;  // empty when there is nothing to show
};
