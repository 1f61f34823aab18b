#pragma once
// Page_QV_22, "1 Tunplot" of the developer display settings: the pitch view.
#include "gui/page_base.h"

class Page_QV_22 : public Page_base {
 public:
  explicit Page_QV_22(Com* p_com);
  void resized() override;
};
