#pragma once
// Page_QV_7, "1 Tunplot" under "3 Display settings".
#include "gui/page_base.h"

class Page_QV_7 : public Page_base {
 public:
  explicit Page_QV_7(Com* p_com);
  void resized() override;
};
