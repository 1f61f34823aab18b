#pragma once
// The pitch view of one instance (GUI side): every key of the octaves shown at the pitch the GUI-side
// tuning would give it now, the sounding notes of the GUI-side lattice copy, one row per octave or as
// heads on a staff, with the forest of candidate fractions. The pointer plays keys, sets velocities and
// picks the edited position of a temperament. Message thread only, except L_midi, which the block loop
// drains as "tunplot" under a try-lock.
#include <mutex>
#include <string>
#include <vector>

#include "display/click_messages.h"
#include "display/graphics.h"

class Com;
class Manager;

class Tunplot {
 public:
  Com* p_com = nullptr;        // the GUI hub while the editor is open
  Manager* manager = nullptr;  // the GUI-side tuning, lattice copy and pitch, the lattice view, the processor
  int o_min = 3, o_max = 4;    // lowest and highest octave row shown, 0..10
  TCanvas canvas{0, 0, 100, 100, 0.0, 1.0, 0.0, 1.0};
  std::string name_midi = "tunplot";
  int width_forest = 0;             // line width of the forest; 0 none
  int C_forest = int(0xff742200);
  int edit_forest = 0;              // 1: the pointer picks any candidate of the forest
  int opt_label_frac = 0;           // 1: the fraction a/b of each key
  int opt_staff = 0;                // 0 bars on octave lines, 1 heads on a staff, other values heads alone
  int opt_display_ch_in = 1;        // 1: the input channel of each sounding note
  double coef = 10.0;               // dissonance scale of the bar heights
  double h_min = 0.05;              // smallest bar height
  int width_equal = 1;              // semitone grid; <= 0 also hides the note names
  int width_temp = 5;               // key and note bars
  int width_interv = 3;             // candidate windows; <= 0 none
  int width_min = 8;                // bar of the reference position
  int opt_show_mouse = 1;
  int opt_display_note_properties = 0;
  // The pointer, stored by the canvas's callbacks and acted upon by the next paint.
  int mouse_px = -1, mouse_py = -1;  // pixels; -1 outside
  double mouse_x = 0, mouse_y = 0;   // world
  int click_pending = 0, release_pending = 0, wheel = 0, right_click = 0;
  struct Key_pitch {
    double pitch = 0;
    int row = 0;
  };
  static constexpr int N_keys_stored = 127;
  std::vector<Key_pitch> L_key_pitch = std::vector<Key_pitch>(N_keys_stored);  // where each key was drawn
  int key_hover = 0;                // the key designated in the lattice view, -1 none
  Midi_list L_midi;
  std::mutex mtx_midi;
  Edit_press edit_press;            // the edit-mode press whose release is still to come
  int external = 0;                 // 1 while the holding canvas is an external window

  int C_bg = int(0xff000000), C_equal = int(0xffb58900), C_oct = int(0xff859900), C_staff = int(0xff859900);
  int C_gauge = int(0xff859900), C_key = int(0xffeee8d5);
  int C_interv1 = int(0xffcb4b16), C_interv2 = int(0xffcb4b16), C_interv3 = int(0xffcb4b16);
  int C_head = int(0xff859900), C_head_fill = int(0xff859900), C_ledger = int(0xff859900);
  int C_crunch = int(0xffb58900), C_text = int(0xffeee8d5), C_hover = int(0xff00ff00);
  int C_E_follow = int(0xff7fffa0), C_E_freeze = int(0xffff9eb0), C_intensity = int(0xffb58900);
  int verbose = 0;
  int changed = 1;  // 1: repaint on the next heartbeat tick; the paint sets 0

  // Paints the whole view into g for a component of that size and runs the pointer step.
  void Dessin(juce::Graphics& g, int x, int y, int width, int height);
  void af_changes();     // a setting changed: repaint
  void af_edit_forest(); // applies edit_forest to the forest width, the staff and the lattice view's forest

  // The canvas's mouse callbacks (display/tunplot_pointer.cpp); each returns whether to repaint.
  bool Mouse_down(float x, float y, bool right_button);
  bool Mouse_up(float x, float y);
  bool Mouse_move(float x, float y);
  bool Mouse_exit();
  bool Mouse_wheel(float delta_y);
  // A right press on either view: the freeze mode in temperament editing, else forest editing for the
  // developer.
  void Right_press();

  // Bar height of a dissonance: 1 - d / (n coef) kept in h_min..0.9, n the number of sounding notes.
  double Height(double dis) const;

 private:
  void Pointer_step(juce::Graphics& g);
  void Pointer_outside(juce::Graphics& g);
  void Dot(juce::Graphics& g, double x, double y, int colour);
  std::vector<Candidate> L_candidates;  // reused by every key of a paint
};
