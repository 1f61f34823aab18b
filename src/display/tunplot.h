#pragma once
// The pitch view of one instance (GUI side): the model fields that the tuning engine, the processor and
// the synthesizers touch. Its drawing lives with the display code.
#include <mutex>
#include <string>
#include <vector>

class Com;
class Manager;

class Tunplot {
 public:
  Com* p_com = nullptr;        // the GUI hub while the editor is open
  Manager* manager = nullptr;  // through which the lattice view is reached
  std::string name = "tunplot";
  int o_min = 3, o_max = 4;  // lowest and highest octave shown
  int redraw = 1;            // any writer sets 1 to ask for a repaint; drawing sets it back to 0
  int edit_forest = 0;       // 1: mouse picks edit the forest of candidate fractions
  int width_forest = 1;      // width of the forest per key: 1 normal, at least 2 while editing
  int opt_staff = 0;         // 1: a five-line staff instead of one row per octave
  int C_forest = int(0xff742200);  // ARGB colour of the forest
  int verbose = 0;
  void af_changes() { redraw = 1; }  // a setting changed: repaint
  // Notes clicked on the view, drained by the block loop under a try-lock.
  std::vector<std::vector<unsigned char>> L_midi;
  std::mutex mtx_L_midi;
};
