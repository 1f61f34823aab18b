#pragma once
// Page_QV_41, "2 Settings" of the developer MIDI out: no pitch bend, position code.
#include "gui/page_base.h"

class Page_QV_41 : public Page_base {
 public:
  explicit Page_QV_41(Com* p_com);
  void resized() override;
};
