#pragma once
// Page_QV_32, "7 Effects" of the developer temperaments. Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_32 : public Page_base {
 public:
  explicit Page_QV_32(Com* p_com);
};
