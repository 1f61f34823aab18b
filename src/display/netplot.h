#pragma once
// The 3-D lattice view of one instance (GUI side): the model fields that the tuning engine, the
// processor and the synthesizers touch. Its drawing lives with the display code.
#include <mutex>
#include <string>
#include <vector>

class Com;
class Manager;

class Netplot {
 public:
  int state = 1;               // 1 or 2 ask for a repaint, 0 drawn
  Com* p_com = nullptr;        // the GUI hub while the editor is open
  Manager* manager = nullptr;
  std::string name = "netplot";
  int o_min = 3, o_max = 8;    // octave range
  int opt_forest = 0;          // 1: draw the forest of candidate positions
  int x_min = -2, x_max = 3, y_min = -2, y_max = 2, z_min = -1, z_max = 1;  // extent of the lattice shown
  // Colours (ARGB): forest, background, lines, pitch shift (two), texts, selection, sounding notes, volume
  // and the two annuli.
  int C_forest = 0x341e5543, C_bg = int(0xff000000), C_l = int(0x90cb4b16), C_ps = int(0xffcb4b16);
  int C_ps2 = int(0xffcb4b16), C_text = int(0xffeee8d5), C_select = int(0xff00ff00), C_vs = int(0xffcb4b16);
  int C_vol = int(0xffb58900), C_ann2 = int(0x90cb4b16), C_ann3 = int(0xff000000);
  int reset_range = 0;         // 1: the next repaint takes its range from the sounding notes at once
  int key_hover = -1;          // key designated in the pitch view
  void af_changes() { state = 1; }  // a setting changed: repaint
  // Notes clicked on the view, drained by the block loop under a try-lock.
  std::vector<std::vector<unsigned char>> L_midi;
  std::mutex mtx_L_midi;
};
