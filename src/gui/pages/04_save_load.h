#pragma once
// Page_QV_4, "1 Save/Load" under "2 Chords": the chord list, recorded, played, moved and filed, and the
// total volume of the sounding notes.
#include "gui/page_base.h"

class Page_QV_4 : public Page_base {
 public:
  explicit Page_QV_4(Com* p_com);

 private:
  void Chord_chosen();
  void Name_typed();
  void Volume_moved();
};
