#pragma once
// Page_QV_1, "1 Temperaments" of the root: the user-facing temperament pages. Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_1 : public Page_base {
 public:
  explicit Page_QV_1(Com* p_com);
};
