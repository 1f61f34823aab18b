#pragma once
// Page_QV_3, "2 Chords" under "1 Temperaments": the chord list and the chord change. Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_3 : public Page_base {
 public:
  explicit Page_QV_3(Com* p_com);
};
