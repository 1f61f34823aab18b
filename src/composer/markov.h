#pragma once
// The composer of one instance and its player. The composer thread walks the Markov graphs of a
// composition file ahead of real time into a time-ordered event list; the player thread takes each event
// at its time and appends it as MIDI to the Musician list of every instance the routing grid names, which
// that instance's block loop drains like host MIDI. Platform-free: the instances, the clock and the
// controls are reached through the tables below.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

class Com;
class Markov;
class Musician;
class Processor;

// One timed event of the composition.
struct Midi_event {
  int type = 1;  // 1 key note, 2 raw MIDI, 4 fraction note, 5 modulation, 6 reference change, 8 chord change
  double t = 0.0;  // seconds from the start of the run
  int step = 0;    // the graph's n_steps when made
  int visits = 0;  // the state's L_visits when made
  int id_midi = 0;  // key of a note (types 1 and 4)
  int a = 0, b = 0;  // fraction (types 4 and 5)
  int key_ref = 60;  // reference change (type 6)
  double x_ref = 60.0;
  int vol = 0;  // velocity; 0 ends a note, and every event that is no note
  int ch = 0;
  std::vector<unsigned char> midi;  // type 2
  int ig = 0, iv = 0, i_in = 0;     // graph, state and instruction that made it
};

struct Markov_graph {
  std::vector<std::vector<std::string>> L_etats;  // instruction texts of each state, by index
  int ch = 0;
  double duree = 1.0;  // note length in beats
  int vel = 100;
  std::vector<std::vector<double>> P_trans;  // [to][from], columns normalised
  int iv = 0;
  double date = 0.0;  // simulated time of the graph's next instruction
  int n_steps = 0;
  std::vector<int> L_visits;
};

// What the reader made of a composition text: accepted, or refused at one line (nothing is kept then).
struct Composition {
  double t_final = 0.0;
  std::vector<Markov_graph> graphs;
};
struct Composition_error {
  int line = 0;        // 1-based line of the damage
  std::string what;    // what is wrong
  std::string text;    // the text of that line
};
// Limits of a composition: the file's size, the number of graphs, the number of states of all graphs.
constexpr std::size_t Composition_max_bytes = 1 << 20;
constexpr int Composition_max_graphs = 256;
constexpr int Composition_max_states = 1024;
bool Read_composition(const std::string& text, Composition& out, Composition_error& error, int verbose);

// The MIDI key of a note name ("C5" 60, "C#5" 61, "Cb5" 59); false, with a line on stderr, when it has none.
bool convert_name_midi_to_key(const std::string& name, int& key);

// The composer's time: a steady clock in seconds, and sleeps that end early once wake() holds (the
// sleeper is woken through cv). Tests give a clock of their own.
struct markov_clock_ops {
  double (*Now)();
  // Returns true when it ended because wake() held.
  bool (*Sleep_until)(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, double t,
                      const std::function<bool()>& wake);
};
extern const markov_clock_ops markov_steady_clock;

// How the player reaches the instances of the process. The plug-in's walks its registry under its lock
// (which keeps every instance alive meanwhile); tests give their own.
struct markov_routing_ops {
  // visit(i, musician) for each instance in its order, under that lock, until visit returns false.
  void (*Walk)(const std::function<bool(int i, Musician& target)>& visit);
};
extern const markov_routing_ops* markov_routing;  // null: the player routes nothing

// What the composer asks of the open editor's hub (message thread only). Any entry may be null.
struct markov_hub_ops {
  void (*Show_start_text)(Com*, const char* text);  // the Start/Stop button, repainted
  void (*Show_sus)(Com*, int on);                   // the sustain toggle, without notification
  void (*Show_file_name)(Com*, const std::string& path);  // the file-name field, with notification
};
extern const markov_hub_ops* markov_hub;  // null until the plug-in installs its table

// Starts a program with these arguments (no shell); returns false when it could not be started.
extern bool (*Markov_launch)(const std::vector<std::string>& argv);
bool Markov_launch_detached(const std::vector<std::string>& argv);
// The outside editor's command line for a file: Emacs on Linux, TextEdit elsewhere.
std::vector<std::string> Markov_editor_command(const std::string& system_name, const std::string& path);

// The routing grid window's drawing area as its last paint left it.
struct Grid_canvas {
  int x = 0, y = 0, width = 100, height = 100;
  double x_min = 0.0, x_max = 1.0, y_min = 0.0, y_max = 1.0;
};

class Markov {
 public:
  Markov();
  ~Markov();  // stops a run (Shutdown)
  Markov(const Markov&) = delete;
  Markov& operator=(const Markov&) = delete;

  Com* p_com = nullptr;  // the hub while an editor is open; message thread only
  Musician* musician = nullptr;
  Processor* processor = nullptr;  // the owning instance
  std::string nom_fichier_markov;
  std::thread th_composer;
  std::atomic<int> etat_composer{0};  // 0 idle, 1 running, 2 stop asked or composition finished
  double pulse = 1.0;                 // seconds per beat
  double dt_simultaneous = 0.1;
  int Ng = 0;
  std::vector<Markov_graph> pg;
  double pitch_ref = 60.0;
  double t_final = 0.0;
  std::atomic<double> Dt1{2.0};
  std::atomic<double> date_decalage{0.1};
  std::atomic<int> opt_tie{1};
  std::atomic<int> opt_sus{0};
  std::mutex mtx_liste;
  std::list<Midi_event> liste_event_midi;
  Grid_canvas canvas;
  int mouse_px = -1, mouse_py = -1;
  double mouse_x = 0.0, mouse_y = 0.0;
  int click_pending = 0;
  int N_grid = 5;
  std::vector<std::vector<std::atomic<int>>> grid_plugins;  // [instance][graph]; never resized
  std::thread th_musician;
  std::atomic<int> verbose{0};

  const markov_clock_ops* clock = &markov_steady_clock;
  // Asks the message thread to run Show_controls; set by the plug-in (through the instance's gate).
  std::function<void()> post_controls;

  // The composition file (message thread). Refused while a run is on; a damaged file changes nothing.
  void Lecture_definition_markov();

  // The event list (composer thread; printing from any thread).
  void Insert_dans_liste_avec_bon_ordre(Midi_event& ev);
  void Rajoute_Note_a_liste_midi(int ig, int iv, int i_in, int key, double dt, int vel);
  void Rajoute_Note_fraction_a_liste_midi(int ig, int iv, int i_in, int id_midi, double dt, int a, int b, int vel);
  void Rajoute_Modulation_fraction_a_liste_midi(int ig, int iv, int i_in, int a, int b);
  void Affiche_liste_event_midi();
  // An event of graph ig's current date, step, visits and channel; a note's start, then its end (unless
  // sustained) dt seconds later.
  Midi_event Event_of(int type, int ig, int iv, int i_in) const;
  void Queue_note(Midi_event& ev, double dt);

  // The composer thread's body, and the work of one state (public for the tests).
  void Loop_composer();
  void Run_state(int ig);
  void Transition(int ig);
  void Run_instruction(int ig, int iv, int& i_in, int& n_instr);
  void Si_SetRef(int ig, int iv, int i_in, const std::string& rest);
  void Si_ChangeNote(int ig, int iv, int i_in);
  void Si_Nn(int ig, int iv, int i_in, const std::string& rest, double* chord_dt);
  void Si_Modulation_Mn(int ig, int iv, int i_in, const std::string& rest);
  void Si_Midi(int ig, int iv, int i_in, const std::string& rest);
  void Si_n(int ig, int iv, int i_in, const std::string& data, double* chord_dt);  // 'n', a note by name
  void Si_N(int ig, int iv, int i_in, const std::string& data, double* chord_dt);  // 'N', a note by fraction
  void Si_test(int ig, int iv, int& i_in, int& n_instr, const std::string& data);  // '?'
  void Modulation(int ig, int iv, int i_in, int a, int b);

  // Start and stop, wake-up, and the player thread's body (Start and Notify: message thread).
  void Start();
  void Notify();
  void Start_musician();
  // Stops a run for good (the instance goes): the composer leaves, the notes the player started get their
  // ends at once, both threads are joined. Call with no lock held.
  void Shutdown();

  // The composer page's other actions (message thread).
  void Edit_file();
  void Test_note_on();
  void Set_file_name(const std::string& path);  // the file chooser's answer
  void Show_controls();                         // Start/Stop text and sustain toggle, from the run
  // The routing grid window: a click records its position; the next paint applies it. Apply returns
  // the toggled cell's instance index (or -1) and clears the pending click in every case.
  void Record_click(double px, double py);
  int Apply_click(int* graph = nullptr);

  // Sleeps of the run end early: the composer's on a stop, the player's when the instance goes.
  bool Sleep_until(double t, bool player);
  void Wake_sleepers();
  void Wake_musician(bool notify_flag);
  void Wake_player_for_earlier_event();

 private:
  void Join_previous_run();
  std::mutex mtx_sleep;
  std::condition_variable cv_sleep;
  std::atomic<bool> flushing{false};  // Shutdown: the player sends its notes' ends and leaves
  // An event queued ahead of every other one: a player asleep on a later event must play it first.
  bool earlier_queued = false;  // under mtx_sleep
  friend class Musician;
};

class Musician {
 public:
  Com* p_com = nullptr;
  Markov* markov = nullptr;
  std::mutex mtx;
  std::condition_variable cv;
  std::atomic<int> verbose{0};
  Midi_event m_ev;
  std::vector<std::vector<unsigned char>> L_midi;  // drained by the instance's block loop
  std::mutex mtx_midi;                             // the block loop only try-locks it

  bool notified = false;  // under mtx: a Notify since the last wait; cleared at Start
  double t0 = 0.0;        // the run's real-time origin on the clock

  void Loop_musician();
  // Plays one event into the routed instances (player thread).
  void Play(const Midi_event& ev);

 private:
  bool Wait_for_wake();  // true when the list holds an event afterwards
  void Flush_note_ends();
  void Route(int ig, const unsigned char (*messages)[3], int n);
  // Notes this run started and has not ended, by graph, channel and key.
  std::map<std::tuple<int, int, int>, int> sounding;
};

// The instance whose composer runs; null while none runs.
extern std::atomic<Processor*> Processor_for_Markov;
