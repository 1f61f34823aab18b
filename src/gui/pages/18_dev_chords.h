#pragma once
// Page_QV_18, "2 Chords" of the developer temperaments. Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_18 : public Page_base {
 public:
  explicit Page_QV_18(Com* p_com);
};
