#pragma once
// Page_QV_41, "2 Settings" of the developer MIDI out: no pitch bend, position code.
#include "gui/page_rows.h"

class Page_QV_41 : public Page_rows {
 public:
  explicit Page_QV_41(Com* p_com);
};
