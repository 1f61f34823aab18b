#pragma once
// Page_QV_40, "2 EWI USB" of the developer MIDI out: the wind controller.
#include "gui/page_base.h"

class Page_QV_40 : public Page_base {
 public:
  explicit Page_QV_40(Com* p_com);
  void resized() override;
};
