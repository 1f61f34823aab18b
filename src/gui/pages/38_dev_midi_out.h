#pragma once
// Page_QV_38, "2 Midi out" of the developer MIDI. Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_38 : public Page_base {
 public:
  explicit Page_QV_38(Com* p_com);
};
