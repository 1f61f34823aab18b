#pragma once
// Page_QV_5, "2 Change chord" under "2 Chords": how a chord change picks its note.
#include "gui/page_base.h"

class Page_QV_5 : public Page_base {
 public:
  explicit Page_QV_5(Com* p_com);
  void resized() override;
};
