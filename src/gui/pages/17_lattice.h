#pragma once
// Page_QV_17, "1 Settings" of the developer temperaments: the lattice page.
#include "gui/page_base.h"

class Page_QV_17 : public Page_base {
 public:
  explicit Page_QV_17(Com* p_com);
};
