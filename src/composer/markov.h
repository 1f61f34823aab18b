#pragma once
// The composer of one instance and its player: the fields the processor creates and wires. The threads
// that walk the composition and play it in time are started from the composer page.
#include <mutex>
#include <string>
#include <vector>

class Com;
class Manager;
class Musician;
class Processor;

class Markov {
 public:
  Markov();

  Com* p_com = nullptr;            // the GUI hub while the editor is open
  Musician* musician = nullptr;   // the player
  Manager* manager = nullptr;
  Processor* processor = nullptr;  // the owning instance
  std::string nom_fichier_markov;  // the composition file
  std::vector<std::vector<int>> routing;  // 5 x 5, 1 on the diagonal
};

class Musician {
 public:
  Com* p_com = nullptr;      // the GUI hub while the editor is open
  Markov* markov = nullptr;  // the composer
  // The composed events, drained by the block loop under a try-lock.
  std::vector<std::vector<unsigned char>> L_midi;
  std::mutex mtx_L_midi;
};

// The instance whose composer runs; null while none runs. Set by the composer page, cleared by the player.
extern Processor* Processor_for_Markov;
