#pragma once
// Page_QV_47, "4 Markov automate" of the developer area: the composition file, the composer's lead and
// the player's start delay, the tie and sustain options, the routing grid's window, start and stop.
#include "gui/page_base.h"

class Page_QV_47 : public Page_base {
 public:
  explicit Page_QV_47(Com* p_com);
};
