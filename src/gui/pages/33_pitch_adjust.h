#pragma once
// Page_QV_33, "3 Pitch adjust" under "7 Effects": pitch and key adjustment.
#include "gui/page_base.h"

class Page_QV_33 : public Page_base {
 public:
  explicit Page_QV_33(Com* p_com);
  void resized() override;
};
