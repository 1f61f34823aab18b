#pragma once
// Page_QV_0, the root page: the panel's top level, given the editor's whole area. Its tab tree and
// controls come with their pages.
#include "gui/page_base.h"

class Page_QV_0 : public Page_base {
 public:
  explicit Page_QV_0(Com* p_com);
  void resized() override;
};
