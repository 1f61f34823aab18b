#pragma once
// Page_QV_48, "5 Network" of the developer area: the network link.
#include "gui/page_base.h"

class Page_QV_48 : public Page_base {
 public:
  explicit Page_QV_48(Com* p_com);
  void resized() override;
};
