#pragma once
// Page_QV_21, "3 Display settings" of the developer temperaments. Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_21 : public Page_base {
 public:
  explicit Page_QV_21(Com* p_com);
};
