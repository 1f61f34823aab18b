#include "synth/dynsyn.h"

#include <iostream>

DynSyn::DynSyn(Processor* processor) : p_processor(processor) {
  L_midi_messages.reserve(50);  // the block loop appends on the audio thread
  std::cout << "DynSyn::DynSyn()" << std::endl;
}
