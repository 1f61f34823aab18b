#pragma once
// The go-between of one instance: on every GUI tick it copies the audio side's results to the GUI side
// and the GUI side's settings to the audio side, under the instance's locks; it keeps the chord list and
// queues the MIDI that plays chords, ends notes and resets the lattice reference. Message thread only,
// except its MIDI list, which the audio thread drains under a try-lock.
#include <istream>
#include <mutex>
#include <ostream>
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
  int opt_export_chords = 1;  // the chord-list file dialog's direction: 1 export, 0 import; not saved
  std::vector<Note> L_notes_work;  // play_chord's copy of the sounding notes, its storage reused
  Midi_list L_midi;  // drained by the block loop as the source "manager"
  std::mutex mtx_L_midi;
  int verbose = 0;
  int verbose_mm = 0;

  // The exchange of one GUI tick, after the tick count was raised: audio side to GUI side when the audio
  // side changed, GUI side to audio side when the changed level is above 0 (below 0: nothing), the two
  // pitch copies; then the automatic pitch reset. The heartbeat moves the servo between the two.
  void Exchange();
  void Exchange_sides();
  void Reset_after_silence();
  void Data_processor_to_manager();
  void Data_manager_to_processor();
  // The shared lattice's reference and figures as the playing left them, taken into the GUI side and
  // remembered as the common ones, so that the push that follows writes none of them back: a state load,
  // whose copy of them is stale, reads them first.
  void Take_lattice();
  void Data_processor_pitch_to_manager();
  void Data_pitch_manager_to_processor();
  void Reset_pitch();
  void play_chord();
  // Total volume: the softest sounding note takes `value` (lowered so that the loudest reaches at most 127,
  // the slider then shown again), every other note moves by the same amount, each through its owner.
  void Set_total_volume(int value);
  void Re_Emit_chord();
  void Reset_all_notes();
  void Reset_notes();

  // The chord list (processor/chord_list.cpp): the selected entry and the operations of the chord page.
  // Each returns false when it changed nothing; none empties the lists or indexes past either.
  bool Chord_selected() const;  // `chord` lies within both lists
  bool Record_chord();          // the sounding notes of all instances, with absolute positions
  bool Remove_chord();          // never entry 0; the last entry is selected afterwards
  void Add_chord();             // "new", empty, appended and selected
  bool Move_chord_up();
  bool Move_chord_down();
  // The chord-list file on streams. Import reads the whole file and checks both lists before it replaces
  // anything: an empty text when they were taken, else what is wrong (the lists then stay as they were).
  // The selection is left to the caller's refresh.
  void Export_chords(std::ostream& os) const;
  std::string Import_chords(std::istream& is);

  bool Meter_tick() const;  // the ticks on which the load meters are copied and shown
  void Mark_views();        // both note views redraw
  void Show_controls(bool hold_changed, bool meters);  // hold toggle and meters of the open editor
  // The event report of the sounding notes (GUI-side copies) on the standard output, by `details`.
  void Print_event() const;

  // What each side last knew of the settings that both sides write, so that a push carries only what
  // the user changed and never takes back what the playing moved in the meantime. Message thread only.
  struct Seen {
    bool known = false;  // nothing exchanged yet: the first push carries everything
    bool lattice_known = false;  // the lattice's part of it, also known once a load has read the lattice
    std::vector<int> Ln_min;
    double X_ref = 0.0, dis_Ln_min = 0.0;
    int key_n_ref = 0, vel_last = 0, vel_note = 0, hold = 0;
  } seen;
  // The GUI side's lattice reference and played settings become the common ones. The hold is left to the
  // caller: a hold the user changed and that is not pushed yet must still count as changed.
  void Remember_seen();
  void Copy_lattice_figures();  // audio side to GUI side, under the lattice lock
  void Remember_lattice();
  // The audio side's next fraction table, built before the tuning lock is taken and swapped in under it.
  std::vector<std::vector<int>> TR_Ln_next;
  std::vector<double> TR_x_next;
  std::vector<Lead_code> TR_code_next;
  // The audio side's next temperament list, the same way.
  std::vector<std::vector<std::vector<int>>> L_temperaments_next;
  std::vector<std::string> L_temperaments_name_next;
};

// What the manager asks of the open editor's hub: the hold toggle, the meters and the chord-velocity
// control. The plug-in installs its table when it has a hub; any entry may be null.
enum Manager_meter { Meter_lead, Meter_load, Meter_load_mean, Meter_bite, Meter_dis_Ln_min, Meter_dis_tot };
struct manager_hub_ops {
  void (*Show_hold)(Com*, int hold);  // no notification
  // value: the fraction of the meter's scale (the hub keeps it within 0..1); colour ARGB, or 0 for the
  // meter's own colour
  void (*Show_meter)(Com*, Manager_meter meter, double value, int colour);
  void (*Met_a_jour_Manager_vel_chord)(Com*);
};
extern const manager_hub_ops* manager_hub;  // null until the plug-in installs its table
