#pragma once
// Page_QV_29, "3 Monitor" of the developer temperaments: the status page.
#include "gui/page_base.h"

class Page_QV_29 : public Page_base {
 public:
  explicit Page_QV_29(Com* p_com);
  void resized() override;
};
