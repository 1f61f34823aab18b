#pragma once
// Page_QV_42, "3 Audio" of the developer area. Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_42 : public Page_base {
 public:
  explicit Page_QV_42(Com* p_com);
};
