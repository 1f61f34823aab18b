#pragma once
// Page_QV_19, "1 Save/Load" of the developer chords: the chord-list file.
#include "gui/page_base.h"

class Page_QV_19 : public Page_base {
 public:
  explicit Page_QV_19(Com* p_com);
};
