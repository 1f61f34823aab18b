#pragma once
// Page_QV_20, "2 Change chord" of the developer chords: the displacement restriction.
#include "gui/page_base.h"

class Page_QV_20 : public Page_base {
 public:
  explicit Page_QV_20(Com* p_com);
};
