#pragma once
// Page_QV_2, "1 Settings" under "1 Temperaments": the temperament choice and its shifts.
#include "gui/page_base.h"

class Page_QV_2 : public Page_base {
 public:
  explicit Page_QV_2(Com* p_com);
  ~Page_QV_2() override;
};
