#pragma once
// Page_QV_13, "3 Audio" of the root: the internal synthesizer. Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_13 : public Page_base {
 public:
  explicit Page_QV_13(Com* p_com);
};
