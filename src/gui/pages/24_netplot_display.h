#pragma once
// Page_QV_24, "1 Display" of the lattice-view settings.
#include "gui/page_base.h"

class Page_QV_24 : public Page_base {
 public:
  explicit Page_QV_24(Com* p_com);
};
