#pragma once
// Page_QV_30, "4 Sustain" of the developer temperaments.
#include "gui/page_base.h"

class Page_QV_30 : public Page_base {
 public:
  explicit Page_QV_30(Com* p_com);
};
