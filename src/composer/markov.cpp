#include "composer/markov.h"

#include <unistd.h>

#include <cstdlib>

Processor* Processor_for_Markov = nullptr;

namespace {
std::string login_name() {
  if (const char* user = std::getenv("USER")) return user;
  if (const char* login = getlogin()) return login;
  return "";
}
}  // namespace

Markov::Markov() : routing(5, std::vector<int>(5, 0)) {
#if defined(__APPLE__)
  const char* home = "/Users/";
#else
  const char* home = "/home/";
#endif
  nom_fichier_markov = home + login_name() + "/lirvane/params_markov/test_change_notes.markov";
  for (int i = 0; i < 5; ++i) routing[i][i] = 1;
}
