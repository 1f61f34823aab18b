#pragma once
// Page_QV_15, "8 For developpers" of the root: the developer area, behind the access code. Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_15 : public Page_base {
 public:
  explicit Page_QV_15(Com* p_com);
};
