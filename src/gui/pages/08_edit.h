#pragma once
// Page_QV_8, "5 Edit" under "1 Temperaments": editing a fixed temperament.
#include "gui/page_base.h"

class Page_QV_8 : public Page_base {
 public:
  explicit Page_QV_8(Com* p_com);
  void resized() override;
};
