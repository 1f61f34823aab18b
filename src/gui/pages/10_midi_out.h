#pragma once
// Page_QV_10, "2 Midi out" under the root's "2 Midi". Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_10 : public Page_base {
 public:
  explicit Page_QV_10(Com* p_com);
};
