#pragma once
// Page_QV_28, "4 Colors" of the lattice-view settings.
#include "gui/page_base.h"

class Page_QV_28 : public Page_base {
 public:
  explicit Page_QV_28(Com* p_com);
};
