#pragma once
// Page_QV_31, "5 Edit" of the developer temperaments.
#include "gui/page_base.h"

class Page_QV_31 : public Page_base {
 public:
  explicit Page_QV_31(Com* p_com);
};
