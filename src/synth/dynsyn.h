#pragma once
// The place of an alternative internal synthesizer: a user switch and a list that the block loop
// fills and empties within one block (audio thread only, hence no lock). It produces no sound.
#include <vector>

class Com;
class Processor;

class DynSyn {
public:
  explicit DynSyn(Processor* processor);

  Com* p_com = nullptr;  // the GUI hub while the editor is open
  Processor* p_processor;
  int opt_dynsyn = 1;  // 1: use the alternative synthesizer, 0: rely on a synthesizer on the MIDI output
  std::vector<std::vector<unsigned char>> L_midi_messages;
};
