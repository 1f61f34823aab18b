#pragma once
// Page_QV_14, "2 Audio out" under the root's "3 Audio".
#include "gui/page_base.h"

class Page_QV_14 : public Page_base {
 public:
  explicit Page_QV_14(Com* p_com);
  void resized() override;
};
