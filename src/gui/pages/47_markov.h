#pragma once
// Page_QV_47, "4 Markov automate" of the developer area: the composer.
#include "gui/page_base.h"

class Page_QV_47 : public Page_base {
 public:
  explicit Page_QV_47(Com* p_com);
  void resized() override;
};
