#pragma once
// Page_QV_25, "2 Dynamics" of the lattice-view settings.
#include "gui/page_base.h"

class Page_QV_25 : public Page_base {
 public:
  explicit Page_QV_25(Com* p_com);
};
