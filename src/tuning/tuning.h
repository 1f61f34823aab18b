#pragma once
// Tuning: the settings store and retuning engine of one plug-in instance.
//
// Each instance owns two: the audio-side tuning (fp 1), bound to the shared lattice `lirvane1` and used by
// the note treatment under the instance's tuning mutex; and the GUI-side tuning (fp 0), bound to the
// instance's lattice copy, which the controls, host parameters and state loader change and the manager
// copies to the audio side. A persisted setting's field is its key without "Tuning_".
#include <atomic>
#include <chrono>
#include <istream>
#include <ostream>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tuning/divers.h"
#include "tuning/job_gate.h"
#include "tuning/lead_sums.h"
#include "tuning/lirvane.h"

class Com;
class Manager;
class Processor;
struct lvnet_conn;  // the network link's connection record
class EC_Sender;    // the network link's sender
// A switch that one thread writes and another reads whole, without a lock: only its own value matters, so
// a relaxed load is enough.
inline int Switch_value(const std::atomic<int>& s) { return s.load(std::memory_order_relaxed); }

class Tuning;

// MIDI message: status byte first. Every producer of internal MIDI owns one list and one mutex.
using Midi_message = std::vector<unsigned char>;
using Midi_list = std::vector<Midi_message>;

// Colours (ARGB) of the instances by index mod 4, and of the 16 input channels; flat note names by key mod 12.
extern const std::array<int, 4> Plugin_color;
extern const std::array<int, 16> L_colors_ch;
extern const std::array<const char*, 12> Notes;

// One candidate of the pitch choice.
struct Candidate {
  double pitch;          // absolute, semitones
  double dis;            // dissonance with respect to the leading notes
  std::vector<int> L_n;  // position relative to the lattice reference
};

// Fraction records of the last table build: a numerator and a denominator.
struct TR_record {
  int a;
  int b;
};
// Comparator for qsort of TR_record: +1 when a1/b1 > a2/b2, otherwise -1 (never 0).
int cmp(const void* p1, const void* p2);
// Brings every position of a temperament table into the octave [0, 12] and sorts the table by pitch.
void Normalise_temperament(std::vector<std::vector<int>>& table);
// Strict order of positions by pitch.
bool sort_Ln(std::vector<int> a, std::vector<int> b);
// Moves each entry i of a twelve-note table into the octave nearest to i semitones, keeping the table in key
// order: what an edit puts at one key stays at that key.
void Fold_temperament_by_key(std::vector<std::vector<int>>& table);

inline int Pitch_class(int key) { return ((key % 12) + 12) % 12; }

// What an af_ operation or a temperament shift changes on the GUI side must reach the displays and the
// audio side: the plug-in sets this at start-up to mark the pitch view for redraw, the lattice view
// changed and the manager's changed level to 1. Null in a build without the plug-in.
extern void (*Tuning_mark_dependents)(Tuning&);

// What the tuning engine asks of the control panel and of the processor around it. The plug-in installs its
// table when an editor opens; without one (the platform-free library and its tests) the operations change
// only the model. The panel entries run only while the tuning's hub pointer is set; any entry may be null.
struct tuning_panel_ops {
  void (*Temperament_controls)(Tuning&);  // enable the controls that suit `temperament`; edit toggle state
  void (*Edit_switch)(Tuning&);           // views and editing controls for `Edit_Temperament`, name editor
  void (*Exponent_sliders)(Tuning&);      // the five exponent sliders to E_n3..E_n13, notifying
  void (*Replace_text)(Tuning&);          // the Replace button shows `replace_text`
  void (*First_tab)(Tuning&, int bar);    // makes tab 0 of that tab bar current
  // The processor side, called with or without a hub.
  std::string (*Edition_name)(const Tuning&);  // the plug-in name of the tuning's instance
  std::string (*Password)(const Tuning&);      // the access code the user entered (Manager_password)
  // Hands the release of a note that another instance started to that instance's output and returns true;
  // returns false for the tuning's own notes, which the caller ends itself.
  bool (*Release_to_owner)(Tuning&, const Note&);
  // Writes a line of the audio-side tuning without blocking the audio thread (its instance's trace queue).
  void (*Audio_side_line)(Tuning&, const char* line);
  void (*Temperament_list)(Tuning&);  // the temperament combo refilled from the names, selecting `temperament`
};
extern const tuning_panel_ops* tuning_panel;
enum Tab_bar { Tab_bar_root = 0, Tab_bar_temperaments = 1 };

// Calls one panel entry when the hub, the table and the entry exist.
inline void Panel_call(Tuning& t, void (*tuning_panel_ops::*entry)(Tuning&));

constexpr int TR_max = 5280;  // records of the largest table (264 bands of 20)
// Working store of the last build on the calling thread (each thread has its own, so that instances
// created on different threads never build into one another's records).
extern thread_local TR_record TR[TR_max];
extern thread_local int TR_size;

class Tuning {
 public:
  Tuning(int index, int fp);
  ~Tuning();
  Tuning(const Tuning&) = delete;
  Tuning& operator=(const Tuning&) = delete;

  Com* p_com = nullptr;
  std::string access_code;  // developer access code, compared with the user's Manager_password
  int fp;                   // 1 audio side, 0 GUI side
  Lirvane* p_lirvane = nullptr;
  Manager* p_manager = nullptr;
  Processor* p_processor = nullptr;

  // Per input channel (16 entries on the audio side, empty on the GUI side), from the position code.
  std::vector<int> L_mode_ch;            // mode of the channel's next note: 0 ordinary, 2 detector, 3 received
  std::vector<std::vector<int>> L_Ln_ch; // announced position, 8 exponents (-64 before any)
  std::vector<int> L_ch_in_ch;           // sender's input channel (controller 15), -1
  std::vector<int> L_key_in_ch;          // sender's input key (controller 35), -1
  std::vector<int> L_lead_ch;            // received leading flag (controller 41), 0
  std::vector<double> L_bend_ch;         // stored bend in semitones, set when above -8.0; -10.0 none

  // Working values of the note treatment.
  int ch_out = -1;
  int ch_out_forced = 0;
  int vel_last = 50;
  int val_cc46 = 0;

  // Temperaments, fraction table, pitch choice.
  int temperament = 0;  // 0 adaptive, k >= 1 fixed temperament k
  std::vector<std::string> L_temperaments_name;
  std::vector<std::vector<std::vector<int>>> L_temperaments;
  int leader = 1;
  std::atomic<int> changed{1};   // raised by the audio side (from any instance) when lattice or notes changed
  int i_dim = 4;                 // 0 all eight primes, 1 "235" ... 5 "2357,11,13,17"
  int N_keys = 0;                // key layout of the pitch choice, 0..4
  int N_per_semitone = 20;
  std::vector<std::vector<int>> TR_Ln;  // the fraction table, sorted by pitch, relative to the reference
  std::vector<double> TR_x;             // Pitch_x of each TR_Ln entry
  // Lead_coded of each TR_Ln entry, for the pitch choice; whoever changes TR_Ln brings TR_code along
  // (a table of another size is coded again at the next choice).
  std::vector<Lead_code> TR_code;
  int TR_i_dim = -1;                    // the dimension TR_Ln was last built for
  std::atomic<int> key_n_ref{60};       // key of the reference note, written by the shared lattice
  std::vector<int> L_shift{0};          // temperament shift
  int key_ref = 60;                     // key of entry 0 of a fixed temperament, 60..71

  // Temperament editing.
  int Edit_Temperament = 0;
  std::string name_temper;
  int temperaments_file_mode = 1;  // what the list file's chooser does: 0 import, 1 export
  std::string temperaments_file;
  int E_n3 = 0, E_n5 = 0, E_n7 = 0, E_n11 = 0, E_n13 = 0;
  std::vector<int> E_n;
  double pitch_E_n = -1.0;
  double E_h = 0.0;  // bar height of the edited position where a display picked it
  int replace_key = 0;
  std::string replace_text;  // what the Replace button shows: "A | Bb", "already"
  int freeze_mode = 0;
  int N_res = 5;

  std::atomic<std::uint8_t> refresh_plugins{0};  // raised when the list of instances changed
  std::string track_name;
  std::vector<std::string> L_names_plugins;
  int i_plugin = 0;
  // GUI side, with an editor open: L_names_plugins and i_plugin from the registry of instances.
  void Refresh_list_plugins();
  int opt_select = 1;  // 1 least dissonant candidate, 2 the second least
  int ch_out_min = 0;
  int ch_out_max = 15;
  std::vector<int> L_ch_out;  // 16 entries: the input key holding output channel c, -1 free

  double d_pitch = 0.1;
  int opt_adjust_pitch = 0;
  int adjust_pitch_dt = 20;
  double d_key = 0.7;
  int opt_adjust_key = 0;
  int adjust_key_dt = 20;
  // The pitch and key adjustments towards the standard diapason: no step of their own on the GUI side,
  // refused on the audio side.
  void Adjust_pitch();
  void Adjust_key();
  int opt_sustain = 2;
  int opt_pre_filter = 1;
  int hold = 0;
  int vel_note = -1;
  int bite_threshold1 = 1;
  int bite_threshold2 = 60;

  // Load meters of the audio block loop.
  double latency = 0.0;
  int latency_count = 0;
  double latency_sum = 0.0;
  double latency_mean = 0.0;
  int meter_period = 10;

  // Wind controller.
  int bite_midi_code = 20;
  int bite_value = 0;
  int breath_gain = 64;
  int bite_gain = 64;
  int bite_ac_gain = 64;
  int bend_gain = 64;
  int key_delay = 8;
  int opt_transform_midi_out = 0;

  int verbose = 0;
  // The monitor's print points and filter and the MIDI switches below are read by the audio thread from
  // the GUI-side tuning on every block, without a lock (Switch_value).
  std::atomic<int> verbose_MM1{0}, verbose_MMpitch1{0}, verbose_MMtunplot{0}, verbose_MMnetplot{0};
  std::atomic<int> verbose_MMmusician{0}, verbose_MMmanager{0}, verbose_MMtuning{0}, verbose_MMtuning1{0};
  std::atomic<int> verbose_MMmidi{0}, verbose_MMEC{0}, verbose_MM2{0}, verbose_MM3{0};
  std::atomic<int> verbose_MMms1{0}, verbose_MMms2{0};
  std::string s_MM = "no message yet";
  std::mutex mtx_s_MM;
  std::atomic<std::uint8_t> refresh_MM{0};
  std::atomic<int> opt_MM_filter{0};
  std::atomic<int> opt_scan_midicontrol{0};
  std::atomic<int> opt_trivial_midi_transmit{0};
  std::atomic<int> opt_no_pitchbend{0};
  std::atomic<int> opt_STM_mode{0};

  // Chord change.
  int opt_candidate = 0;
  int opt_force_change = 1;
  int opt_avoid_same = 0;
  int shift_key_min = -7;
  int shift_key_max = 6;
  int best_reson = 0;
  int I_key_min = 48;
  std::vector<std::string> L_names_keys;  // "C0" ... "B9", index = MIDI key
  int I_key_max = 96;
  int opt_restrict_D = 0;

  Midi_list L_midi;  // drained by the block loop as "tuning" / "tuning1"
  int ch_in = 0;
  int col;  // instance colour
  std::mutex mtx_L_midi;

  int opt_syn = 1;

  // Network link. The switch and the ids are read by the audio, receiver and sender threads.
  std::atomic<int> opt_external_connect{0};
  std::string name_server_IP;
  std::atomic<int> id_input{11};  // whose frames are taken: 0..9 one sender, 10 none, 11 all
  std::atomic<int> id_output{0};  // this musician's id: 0..9, or 10 for none (nothing is sent)
  int opt_mute_EC = 1;
  std::vector<std::pair<std::string, int>> L_EC_names;  // (name, age) of the musicians heard
  std::mutex mtx_EC_names;
  std::string s_EC = "no message yet";  // the users text
  // What the receiver could not take (a list full), and how much of it the last report told.
  std::atomic<unsigned> EC_dropped_midi{0}, EC_dropped_names{0};
  unsigned EC_dropped_midi_shown = 0, EC_dropped_names_shown = 0;
  std::chrono::steady_clock::time_point EC_dropped_report{};  // when that report came
  Midi_list EC_in;  // MIDI received over the link
  std::mutex mtx_EC_in;
  std::atomic<lvnet_conn*> EC_x{nullptr};  // the connection while connected
  EC_Sender* EC_sender = nullptr;          // lives with the instance: the audio thread wakes it
  std::thread* EC_thread_sender = nullptr;
  std::atomic<std::uint8_t> EC_sender_running{0};

  // Link operations (message thread; defined with the plug-in, which gives them a hub and a processor).
  void af_opt_external_connect();  // applies opt_external_connect: connects or disconnects
  void EC_send_name();             // queues the name record and wakes the sender
  void EC_disconnect();            // stops both link threads and releases the connection, if any
  // The heartbeat's link duties on tick `tick`: the restored switch on the 20th, a dead link reported and
  // switched off, the presence pass every 40th while connected.
  void EC_tick(int tick);
  void Start_Loop_Sender();  // the sender thread's body

  // Answers that arrive later (a message box the user closes afterwards) run through this gate, which
  // closes with the tuning, or with the instance that gives the tuning its own.
  Job_gate_ptr gate = std::make_shared<Job_gate>();

  // Fixed temperaments.
  void Construct_temperaments();
  void Temperament_shift(std::vector<int>& step);
  void af_temperament();  // GUI side: applies a new `temperament` to the controls and the edit switch
  // The fixed temperament laid on the lattice reference: shift := the reference, key_ref := key_n_ref.
  void Center_Temperament();
  // key_n_ref moved to the whole number nearest to its own pitch, so that playing stays near concert pitch.
  void Adjust_key_min();

  // The list of temperaments (GUI side). Entry 0, the adaptive one, never moves, nor is removed or copied;
  // each operation returns false when its guard leaves the list as it was. A change refills the combo,
  // applies the new selection and raises the changed level.
  bool Remove_temperament();     // the selected one; then the last entry is selected
  bool Duplicate_temperament();  // a copy of the selected one appended and selected
  bool Move_temperament_up();
  bool Move_temperament_down();
  // The name field's text: kept in name_temper and, in edit mode with a fixed temperament selected, given
  // to the selected entry. An empty text changes nothing: the combo could not show an empty name.
  void Rename_temperament(const std::string& name);

  // The temperament-list file: a three-line header, the names, then the tables, in the list text forms.
  void Write_temperaments(std::ostream& os) const;
  // Reads the whole stream and replaces both lists only when every count and number reads and `check`
  // (the list check shared with the saved state) passes them; the last entry is then selected and applied.
  // Otherwise the lists, the selection and the changed level stay, and `error` says what is wrong and where.
  using List_check = const char* (*)(const std::vector<std::string>& names,
                                     const std::vector<std::vector<std::vector<int>>>& tables);
  bool Read_temperaments(std::istream& is, List_check check, std::string& error);

  // Temperament editing (GUI side, message thread).
  void af_edit_temperament();
  void af_E();       // E_n from the five exponent settings, into the octave 60..72
  void Set_E_n();    // E_n picked on a display
  void Set_replace_keys();
  void Replace_key();                   // asks which neighbour to replace
  void Replace_key_answer(int button);  // 0 the lower neighbour, 1 the upper one, 2 cancel
  void af_i_dim();

  // Chord change (GUI side): moves one sounding note of `ch_in` to another key of the wanted resonance.
  void Change_chord();

  // Guards of the reserved tabs and of the edit tab: a refused tab is announced and left.
  void af_Tab_Midi();
  void af_Tab_Audio();
  void af_Tab_Edit();
  // Whether the user entered the developer access code: the same bytes, nothing trimmed; an empty code
  // opens nothing.
  bool Access_granted() const;
  void Apply_Ewi_Parameters();  // writes the EWI settings message to the trace output

  // Fraction table: rebuilds N_per_semitone, TR, TR_size, TR_Ln from i_dim (message thread only).
  void Create_rational_table();

  // Pitch choice. Positions come back relative to the lattice reference, pitches absolute.
  // On the audio side (fp 1) each read of the shared lattice is one short hold of mtx_lirvane, which the
  // caller must not hold; the audio-side path allocates nothing.
  double Get_pitch(int key, std::vector<int>& L_n, double& dis);
  double Choose_pitch(int key, int layout, std::vector<int>& L_n, double& dis, std::vector<Candidate>& L_candidates,
                      int collect, double& x_low, double& x_high, int& level);
  double Choose_pitch(int key, int layout);
  double Get_dissonance_wrt_List(const std::vector<int>& L_n);

 private:
  // The leading notes' positions, taken from the lattice in one hold together with X_ref, so that a
  // choice uses one consistent picture of the lattice without copying the note list.
  struct Lead_snapshot {
    std::vector<std::array<int, N_primes>> L_n;
    std::size_t n = 0;
    double X_ref = 0.0;
  };
  void Take_snapshot();  // the leading notes and X_ref
  double Dis_wrt_snapshot(const std::vector<int>& L) const;
  // One choice, with the neighbours' choices its window needs, works on one snapshot: the outermost
  // scope takes it and starts the choice's memories of table values and neighbour pitches.
  struct Choice_scope {
    Tuning& t;
    explicit Choice_scope(Tuning& tuning);
    ~Choice_scope() { t.choice_depth--; }
    Choice_scope(const Choice_scope&) = delete;
    Choice_scope& operator=(const Choice_scope&) = delete;
  };
  void Window(int key, int layout, double& x_low, double& x_high, int& level);
  // The snapshot's Lead_sums values of the table entries, each computed once per choice: the windows of
  // one choice lie near one another along the table, so the computed entries are kept one run,
  // [TR_value_from, TR_value_to). Lead_values computes what [first, end) needs below TR_value_to and
  // moves TR_value_to up to `first` at least; the caller computes the rest in its scan.
  void Lead_values(int first, int end);
  double Lead_value_of(int i) {
    return TR_value[std::size_t(i)] = lead_sums.Value(TR_code[std::size_t(i)], TR_Ln[std::size_t(i)]);
  }
  // Scans the table in [x_low, x_high); gives the best index, the second-best when opt_select or the
  // trace asks for it, and their dissonances when `exact`.
  void Scan(double x_low, double x_high, int collect, std::vector<Candidate>& L_candidates, bool exact, int& i_best,
            double& d_best, int& i_second, double& d_second);

  Lead_snapshot snapshot;
  Lead_sums lead_sums;
  int choice_depth = 0;
  std::vector<double> TR_value;  // Lead_sums value of each table entry, valid in [TR_value_from, TR_value_to)
  int TR_value_from = 0, TR_value_to = 0;
  struct Neighbour_pitch {
    int key, layout;
    double pitch;
  };
  std::array<Neighbour_pitch, 8> neighbours{};  // the short-form choices made within the current choice
  std::size_t n_neighbours = 0;
  std::vector<int> L_n_work;            // scratch of the fixed-temperament choice
  std::vector<Candidate> L_candidates_work;
};

inline void Panel_call(Tuning& t, void (*tuning_panel_ops::*entry)(Tuning&)) {
  if (t.p_com && tuning_panel && tuning_panel->*entry) (tuning_panel->*entry)(t);
}
