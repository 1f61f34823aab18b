#pragma once
// Page_QV_43, "1 Audio in" of the developer audio. Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_43 : public Page_base {
 public:
  explicit Page_QV_43(Com* p_com);
};
