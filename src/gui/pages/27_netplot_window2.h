#pragma once
// Page_QV_27, "3 Window2" of the lattice-view settings: the view's extents.
#include "gui/page_base.h"

class Page_QV_27 : public Page_base {
 public:
  explicit Page_QV_27(Com* p_com);
};
