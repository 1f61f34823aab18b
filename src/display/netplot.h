#pragma once
// The 3-D lattice view of one instance (GUI side): the keys of an octave range at the lattice positions
// the tuning gives them, the sounding notes of the GUI-side lattice copy and the paths that join them to
// the view's origin. The exponent of 3 runs right, 5 up, 7 in depth; 11 to 19 shift a point by a fixed
// offset. Message thread only, except L_midi, which the block loop drains under a try-lock.
#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "display/click_messages.h"
#include "display/graphics.h"

class Com;
class Manager;

// A lattice position padded to all eight exponents: the form the view computes with.
using Netplot_pos = std::array<int, 8>;

class Netplot {
 public:
  int changed = 1;             // 0 drawn; 1 repaint asked by the timer, the pitch view, forest editing; 2 by af_changes
  Com* p_com = nullptr;        // the GUI hub while the editor is open
  Manager* manager = nullptr;  // the GUI-side tuning, its lattice copy, the pitch view, the processor
  TCanvas canvas{0, 0, 100, 100, 0.0, 1.0, 0.0, 1.0};
  std::string name_midi = "netplot";
  double x_view_min = -1, x_view_max = 1, y_view_min = -1, y_view_max = 1;  // the visible range, smoothed
  int reset_range = 0;         // 1: the next paint snaps the visible range to the content
  int o_min = 3, o_max = 8;    // octaves of the keys drawn: keys 12 o_min .. 12 o_max + 11
  int opt_forest = 0;          // 1: draw the forest of candidates of each key
  int C_forest = 0x341e5543;
  std::vector<int> Ln_np{0, 0, 0, 0};  // the view's origin while the adaptive choice is on
  int opt_smooth = 1;          // settings the paint does not read
  double seuil_smooth = 0.8;
  int opt_grid = 0;
  int opt_show_pitch_shift = 0;
  int opt_show_audio_pitch_shift = 0;
  double y_gauge = 0.85;       // height of both gauges, as a fraction of the view
  double proj[2][3] = {{1, 0, -0.4}, {0, 1, -0.3}};  // the linear projection
  int opt_perspective = 1;
  double x_pp = 5, y_pp = 6, z_pp = 9;  // vanishing point and viewing distance of the perspective
  // What the last paint drew along 3, 5 and 7; also the range of drawing layers.
  int x_min = -2, x_max = 3, y_min = -2, y_max = 2, z_min = -1, z_max = 1;
  std::vector<int> Ln_notes_min{0}, Ln_notes_max{0};  // extents of the notes at the last paint
  std::vector<int> Ln_keys_min{0}, Ln_keys_max{0};    // of the keys, forests and edited position
  double coef = 1.0;           // a setting the paint does not read
  double R2 = 0.24;            // radius of a node at scale 1, world units
  double C2 = 0.5;             // size factor of positions with an exponent of 11, 13, 17 or 19; kept in [0, 1]
  // Colours (ARGB).
  int C_bg = int(0xff000000), C_l = int(0x90cb4b16), C_ps = int(0xffcb4b16), C_ps2 = int(0xffcb4b16);
  int C_crunch = int(0xffb58900), C_text = int(0xffeee8d5), C_select = int(0xff00ff00);
  int C_E_follow = int(0xff7fffa0), C_E_freeze = int(0xffff9eb0);
  int C_vs = int(0xffcb4b16), C_vol = int(0xffb58900), C_ann2 = int(0x90cb4b16), C_ann3 = int(0xff000000);
  double radius_oct = 0.015;   // radius of an octave marker, world units
  int opt_show_mouse = 1;
  // The pointer, stored by the canvas's callbacks and acted upon by the next paint.
  int mouse_px = -1, mouse_py = -1;  // pixels; -1 outside
  double mouse_x = 0, mouse_y = 0;   // world
  int click_pending = 0, release_pending = 0, wheel = 0, right_click = 0;
  struct Key_mark {
    double x = 0, y = 0, pitch = 0;
  };
  static constexpr int N_marks = 127;
  std::array<Key_mark, N_marks> L_key_mark{};  // per key: its octave marker and pitch at its last drawing
  int key_hover = -1;          // key designated in the pitch view
  Midi_list L_midi;            // the view's clicks, drained as "netplot"
  std::mutex mtx_midi;
  int verbose = 0;
  int external = 0;            // 1 while the holding canvas is the external window (meters and title)

  Edit_press edit_press;       // the edit-mode press whose release is still to come

  // The canvas's mouse callbacks (display/netplot_pointer.cpp): each stores the event for the next
  // paint and returns whether to repaint.
  bool Mouse_down(float px, float py, bool right_button);
  bool Mouse_up(float px, float py);
  bool Mouse_move(float px, float py);
  bool Mouse_exit();
  bool Mouse_wheel(float delta_y);

  // Marks the view for redraw after a setting changed and keeps C2 in [0, 1].
  void af_changes();
  void Dessin(juce::Graphics& g);

  // In place: L (relative to the lattice reference) becomes a view position, L + reference - origin.
  void Convert_wrt_Lnmin_to_wrt_Ln_np(std::vector<int>& L);
  // World coordinates of a view position; L is first extended to eight exponents.
  void Calcul_Ln_to_XY(std::vector<int>& L, double& x, double& y);

  // Geometry on padded positions (display/netplot_geometry.cpp).
  void Project(const Netplot_pos& L, double& x, double& y) const;  // with the offsets of 11 to 19
  void Project_abc(double a, double b, double c, double& x, double& y) const;  // exponents of 3, 5, 7 only
  double Scale(const Netplot_pos& L) const;  // size factor s(L)
  // Whether a position can be drawn: its scale finite and positive (a depth at or past the observer
  // has none) and its world point finite.
  bool Drawable(const Netplot_pos& L, double& x, double& y, double& s) const;
  Netplot_pos View_pos(const std::vector<int>& L) const;  // Convert_wrt_Lnmin_to_wrt_Ln_np, padded
  const std::vector<int>& Origin() const;    // L_shift with a fixed temperament, else Ln_np
  void Follow_reference();                   // Ln_np after the lattice reference, within its hysteresis
  void Occupied_box();                       // x_min .. z_max from the last paint's extents
  void View_range();                         // the visible range from the box, into the canvas
  // The centre of the octave marker of octave o around a node at (x, y) of scale s; false when the
  // octave range is empty.
  bool Ring(int o, double x, double y, double s, double& mx, double& my) const;
  double World_x(double u) const { return canvas.x_min + u * (canvas.x_max - canvas.x_min); }
  double World_y(double v) const { return canvas.y_min + v * (canvas.y_max - canvas.y_min); }

  // What one paint builds, kept between paints only so that their storage is reused.
  template <class T>
  struct Layered {
    T item;
    int layer;
  };
  struct Hover_dot {
    double x, y;
    int colour, size, layer;
  };
  struct Placed {
    double x, y;
    Netplot_pos L;
  };
  struct Pick {
    Netplot_pos L;
    double x, y;
    int key;
  };
  std::vector<Layered<TEllipse>> L_forest;
  std::vector<Layered<TLatex>> L_note_labels;
  std::vector<Layered<TLine>> L_lines;
  std::vector<Layered<TEllipse>> L_circles;
  std::vector<Layered<TLatex>> L_key_labels;
  std::vector<Hover_dot> L_hover;
  std::vector<Placed> L_placed;
  std::vector<Pick> L_picks;

 private:
  Tuning& tuning() const;
  // The steps of one paint (display/netplot.cpp, display/netplot_pointer.cpp).
  void Grid();
  void Gauges(juce::Graphics& g);
  void Meters(juce::Graphics& g);
  void Keys();
  void Forest(int key, double p, std::vector<Candidate>& forest);
  void Key_node(int key, double p, const Netplot_pos& L, double x, double y, double s);
  void Notes(juce::Graphics& g);
  void Pointer();
  void Pointer_inside();
  void Edited_circle();
  void Needle(juce::Graphics& g);
  void Paths();
  void Draw_layers(juce::Graphics& g);
  // Appends to the placed list when (x, y) is new; returns whether it was.
  bool Place(double x, double y, const Netplot_pos& L);
  void Circle(std::vector<Layered<TEllipse>>& list, double x, double y, double r, int line, int width,
              int fill, int layer, double phi1 = 0.0, double phi2 = 6.283185307179586);
  void Label(std::vector<Layered<TLatex>>& list, double x, double y, const char* text, double size, int colour,
             int layer);
  static void Widen(std::vector<int>& lo, std::vector<int>& hi, const Netplot_pos& L);

  int keys_drawn = 0;
  std::vector<Candidate> forest_work;
  std::vector<int> L_work, L_unused;
  std::vector<Netplot_pos> path_work, visited_work;
  std::vector<std::pair<Netplot_pos, Netplot_pos>> edges_work;
};
