#pragma once
// Page_QV_16, "1 Temperaments" of the developer area. Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_16 : public Page_base {
 public:
  explicit Page_QV_16(Com* p_com);
};
