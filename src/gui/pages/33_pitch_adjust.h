#pragma once
// Page_QV_33, "3 Pitch adjust" under "7 Effects": the pitch and key adjustments towards the standard
// diapason, called once by their buttons, and their recurrent switches and periods.
#include "gui/page_base.h"

class Page_QV_33 : public Page_base {
 public:
  explicit Page_QV_33(Com* p_com);
};
