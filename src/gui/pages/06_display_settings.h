#pragma once
// Page_QV_6, "3 Display settings" under "1 Temperaments". Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_6 : public Page_base {
 public:
  explicit Page_QV_6(Com* p_com);
};
