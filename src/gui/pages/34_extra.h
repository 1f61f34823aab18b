#pragma once
// Page_QV_34, "7 Extra" of the developer temperaments.
#include "gui/page_base.h"

class Page_QV_34 : public Page_base {
 public:
  explicit Page_QV_34(Com* p_com);
};
