#pragma once
// Pitch: the audio pitch detector of one instance and the state of its slide-flute servo.
//
// Two objects per processor: `pitch1` (Pitch(1)) is the audio side, run by the block loop under the
// processor's detector mutex; `pitch` (Pitch(0)) is the GUI copy that the controls and analysis windows use
// and that drives the servo over the serial port. The manager copies settings and results between them.
#include <chrono>
#include <complex>
#include <string>
#include <vector>

#include "processor/fft.h"

class Com;
class Processor;

// The tuning engine's MIDI types (tuning/tuning.h), repeated so that the detector builds on its own.
using Midi_message = std::vector<unsigned char>;
using Midi_list = std::vector<Midi_message>;

// The clock the search's time budget is measured on; a test puts one of its own in.
extern std::chrono::steady_clock::time_point (*Pitch_clock)();

class Pitch {
 public:
  Com* p_com = nullptr;            // the GUI hub while the editor is open
  Processor* processor = nullptr;  // the owning processor
  int for_processor;               // 1 for the audio-side detector, 0 for the GUI copy
  double fs = 44100.0;             // sample rate, Hz, taken from every block
  int n_block = 128;               // samples per block, taken from every block
  int opt_detect_pitch = 0;        // 1 = detection on
  int opt_stabilise = 1;           // display mode of the signal window (0, 1, 2)
  int opt_audio_to_midi = 1;       // 1 = the detector emits MIDI

  // Working data of the correlation window, written by its paint only: the difference function, and the
  // pitch deviations of its last 100 paints (-1: no pitch) with the index of the current one.
  std::vector<double> correl;
  double dev_ring[100];
  int dev_index = 0;

  int n_harmonics = 20;  // harmonics shown by the Fourier-series window
  int opt_TF_log = 0;    // 1 = logarithmic scale in that window
  double fmin = 260.0;   // lowest frequency to detect, Hz
  double fmax = 3000.0;  // highest frequency, Hz
  int K_blocks = 0;      // blocks per analysis window
  int i_block = 0;       // blocks gathered in the current window
  std::vector<double> L_acc;     // the window being gathered, n_block * K_blocks samples
  std::vector<double> L_signal;  // the last complete window, for the analysis windows
  int new_analysis = 0;          // 1: the audio side has new results for the GUI copy
  int new_settings = 0;          // 1 (GUI copy): settings to be sent to the audio side
  int velocity = 0;              // 0..127, from the window's power
  double I0 = -9.0;              // log power that gives velocity 0
  double a_vel = 20.0;           // velocity steps per unit of log power
  int i_lag = 0;                 // next lag to examine; 0 = no search in progress
  std::vector<double> L_analysis;  // the window under analysis
  int lag_first = 5;               // first lag of a search
  int N_half = 0;                  // length of the compared segment, half the window
  int lag_min = 1;                 // shortest period in samples, from fmax
  double energy = 0.0;             // sum of squares of the analysed segment
  double log_power_min = -9.0;     // log mean power above which a search starts
  int lag0 = 0, lag1 = 0, lag2 = 0;              // the last three lags examined
  double C_lag0 = 0.0, C_lag1 = 0.0, C_lag2 = 0.0;  // their normalized differences
  double period = 0.0;          // detected period in samples (fractional); 0 = none
  double pitch_detected = -1.0; // detected pitch, MIDI units (69 = 440 Hz); -1 = none
  double pitch_flute = -1.0;    // pitch the note treatment chose for the slide flute; -1 = none
  double d_min = 0.0;           // normalized difference at the refined minimum
  double seuil_C = 0.1;         // a minimum counts only below this value
  double r = 0.4;               // share of a block's duration the search may use per block
  int opt_variable_steps = 1;   // 1 = lag steps grow where the difference is large
  double pitch_prev = 0.0;      // pitch of the previous analysis (0 = silence)
  int vel_prev = 0;             // velocity of the previous analysis
  Midi_list L_midi;             // output, drained by the block loop as source "pitch1"
  int n_note = 0;               // analyses in a row with a stable pitch
  int n_blank = 0;              // analyses in a row of silence
  int key_on = -1;              // key of the note held on; -1 = none
  int n_note_seuil = 1;         // stable analyses needed to start a note
  int n_blank_seuil = 3;        // silent analyses needed to end it
  double x_seuil = 0.3;         // largest pitch change, semitones, that still counts as the same pitch
  double prec_pitch = 0.1;      // stored and transferred only
  int redraw = 0;               // 1 (GUI copy): new results for the analysis windows
  int opt_slide_flute = 0;      // 0 off, 1 servo placed by hand, 2 servo following the detected pitch

  // Working data of the slider-position and Fourier-series windows, not read by the detector or the servo:
  // the plot's points, the time position of its last paint (seconds), the length of its time axis, and the
  // harmonic amplitudes.
  struct Trail_point {
    double x, y;
    unsigned colour;
    double size;
  };
  std::vector<Trail_point> trail;
  double t_trail = -1.0;
  static constexpr double T_trail = 40.0;
  std::vector<double> A_FT;

  std::string nom_fichier_USB = "/dev/ttyUSB0";  // serial device of the servo
  int fd = -1;                                   // serial port descriptor; -1 = closed
  int pos = 0;                                   // current servo position
  std::chrono::steady_clock::time_point t_move{};  // time of the last servo move
  int pos_min = 0;                // lowest servo position
  int pos_max = 80;               // highest servo position
  int pos_ref = 20;               // reference position of slide-flute mode 2
  int pos_target = -1;            // position the servo is to reach; -1 = none
  double pitch_low = -1.0;        // pitch at pos_max from the current position; -1 = none yet
  double pitch_high = -1.0;       // pitch at pos_min
  double duree_min_coulisse = 0.4;  // seconds between two servo moves
  double Dx1 = 1.3;               // pitch span of the whole slide at pitch 60, semitones
  double Dx2 = 1.6;               // the same at pitch 91
  double rate_cv = 0.3;           // share of the remaining distance moved per servo step
  int verbose = 0;
  int verbose2 = 0;

  // Work space of the difference function, sized by Prepare_to_play or by the first windows.
  FFT fft;
  std::vector<std::complex<double>> L_spectrum;
  std::vector<double> L_diff;    // difference function of L_analysis for the lags 0 .. N_half - 1
  std::vector<double> L_square;  // running sums of squares of L_analysis
  std::string serial_reported;   // the device whose failure to open was reported last; empty: none
  // The pause after the port opens, while the servo's controller restarts; replaceable so that a test
  // can see whether the link waited without waiting itself.
  void (*pause_after_open)(std::chrono::milliseconds) = Sleep;

  // No window may be shorter than two periods of this frequency, whatever fmin says.
  static constexpr double fmin_lowest = 20.0;
  static constexpr double fs_highest = 1.0e6;

  explicit Pitch(int fp);
  ~Pitch();
  Pitch(const Pitch&) = delete;  // owns the serial port descriptor
  Pitch& operator=(const Pitch&) = delete;

  // Reserves the analysis buffers for blocks of up to n_block_max samples at fs_host (called outside the
  // audio thread, e.g. from prepareToPlay), so that the detector allocates nothing later.
  void Prepare_to_play(double fs_host, int n_block_max);

  // The detector step of one audio block, on pitch1 with the detector mutex held: gathers the block into the
  // analysis window, searches a completed window under the time budget and appends the tracking's messages,
  // on MIDI channel ch (0..15, the audio-side tuning's ch_in), to L_midi. Does nothing while opt_detect_pitch
  // is not 1, for an empty block, or for a sample rate that is not positive. x may be null (read as silence).
  void Detect_pitch(const float* x, int n, double fs_host, int ch);

  // Sum over i < iTmax of (V[i] - V[i + itau])^2.
  static double correl2(const std::vector<double>& V, int itau, int iTmax);
  // out[lag] = correl2(V, lag, n_first) for every lag below n_lags (n_first + n_lags - 1 <= V.size()), in
  // the given FFT work space.
  static void Difference(const std::vector<double>& V, int n_first, int n_lags, FFT& fft,
                         std::vector<std::complex<double>>& spectrum, std::vector<double>& square,
                         std::vector<double>& out);

  // Slide-flute servo (GUI copy, message thread).
  void set_slider_to_pos();         // sends pos to the servo, opening the port first when it is closed
  void Servo_step();                // one GUI tick: moves part of the way toward pos_target
  double convert_pos_to_pitch(int p);  // pitch the flute would give at position p
  void Close_serialport();
  static std::string Default_serial_device();
  static void Sleep(std::chrono::milliseconds d);

  // Steps of the detector.
  double Lowest_frequency() const;
  bool Start_search();  // true when the window is to be evaluated at once (silence)
  bool Search(std::chrono::steady_clock::time_point t0);  // true when a minimum was found
  int Lag_step(double c) const;
  void Difference_function();
  void Refine_minimum();
  void Evaluate(int ch);
  void Emit(unsigned char status, unsigned char d1, unsigned char d2);
  void Emit_bend(unsigned char ch, double semitones);
};
