#pragma once
// Page_QV_36, "2 Midi" of the developer area. Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_36 : public Page_base {
 public:
  explicit Page_QV_36(Com* p_com);
};
