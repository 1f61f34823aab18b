#pragma once
// The saved keys that a load takes from the playing instead of the state: the meters and the shared
// lattice's figures. A state's copy of them never comes back.
#include <string>

inline bool Read_from_the_playing(const std::string& key) {
  return key == "Tuning_bite_value" || key == "Tuning_latency" || key == "Tuning_latency_mean" ||
         key.rfind("Lirvane_", 0) == 0;
}
