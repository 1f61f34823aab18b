#pragma once
// Page_QV_26, "3 Window" of the lattice-view settings.
#include "gui/page_base.h"

class Page_QV_26 : public Page_base {
 public:
  explicit Page_QV_26(Com* p_com);
};
