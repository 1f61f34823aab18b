#pragma once
// The detector stops a search when its share of the block's time is spent and goes on in the next window.
// Tests of what it finds must not depend on how loaded the machine is: the clock stands still for them.
#include <chrono>

#include "processor/pitch.h"

inline std::chrono::steady_clock::time_point Standing_clock() { return {}; }

struct Pitch_clock_standing {
  Pitch_clock_standing() { Pitch_clock = Standing_clock; }
};
