#pragma once
// Page_QV_23, "2 Netplot" of the developer display settings: the lattice view. Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_23 : public Page_base {
 public:
  explicit Page_QV_23(Com* p_com);
};
