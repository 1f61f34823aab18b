#pragma once
// The 3-D lattice view of one instance (GUI side): the model fields that the tuning engine, the
// processor and the synthesizers touch. Its drawing lives with the display code.
#include <mutex>
#include <string>
#include <vector>

class Manager;

class Netplot {
 public:
  int state = 1;               // 1 or 2 ask for a repaint, 0 drawn
  Manager* manager = nullptr;
  std::string name = "netplot";
  int o_min = 3, o_max = 8;    // octave range
  int opt_forest = 0;          // 1: draw the forest of candidate positions
  int reset_range = 0;         // 1: the next repaint takes its range from the sounding notes at once
  // Notes clicked on the view, drained by the block loop under a try-lock.
  std::vector<std::vector<unsigned char>> L_midi;
  std::mutex mtx_L_midi;
};
