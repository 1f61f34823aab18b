#pragma once
// Page_QV_29, "3 Monitor" of the developer temperaments: the status page. Five meters (the processing
// load and three measures of the lattice), the byte-code self-test, and three options of the manager.
#include "gui/page_base.h"

class Page_QV_29 : public Page_base {
 public:
  explicit Page_QV_29(Com* p_com);
};
