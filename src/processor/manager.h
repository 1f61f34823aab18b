#pragma once
// The go-between of one instance: on every GUI tick it copies the audio side's results to the GUI side
// and the GUI side's settings to the audio side, under the instance's locks; it keeps the chord list and
// queues the MIDI that plays chords, ends notes and resets the lattice reference. Message thread only,
// except its MIDI list, which the audio thread drains under a try-lock.
#include <mutex>
#include <string>
#include <vector>

#include "tuning/lirvane.h"
#include "tuning/tuning.h"

class Com;
class Netplot;
class Pitch;
class Processor;
class Tunplot;

class Manager {
 public:
  Com* p_com = nullptr;
  Tuning* tuning = nullptr;     // the GUI-side tuning
  Lirvane* lattice = nullptr;   // the instance's GUI-side lattice copy
  Tunplot* tunplot = nullptr;
  Netplot* netplot = nullptr;
  Pitch* pitch = nullptr;       // the GUI-side pitch object
  Processor* processor = nullptr;
  int tick = 0;
  int n_empty_ticks = 0;
  int warning_1 = 1;
  std::string password;  // never saved in clear
  int changed = 1;       // 1: push the GUI-side settings to the audio side on the next tick
  double c_stab_shift = 0.8;
  int opt_ajust_pitch = 1;
  int details = 0;
  int chord = 0;
  std::vector<std::string> L_chords_name{"empty chord"};
  std::vector<std::vector<Note>> L_chords{std::vector<Note>{}};
  std::string chord_name;
  int opt_play_selected = 1;
  std::string chords_file;
  int vel_chord = 0;
  Midi_list L_midi;  // drained by the block loop as the source "manager"
  std::mutex mtx_L_midi;
  int verbose = 0;
  int verbose_mm = 0;

  void Data_processor_to_manager();
  void Data_manager_to_processor();
  void Data_processor_pitch_to_manager();
  void Data_pitch_manager_to_processor();
  void Reset_pitch();
  void play_chord();
  void Re_Emit_chord();
  void Reset_all_notes();
  void Reset_notes();
};
