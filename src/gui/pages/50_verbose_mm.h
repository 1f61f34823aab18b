#pragma once
// Page_QV_50, "9 VerboseMM" of the developer area: the MIDI monitor.
#include "gui/page_base.h"

class Page_QV_50 : public Page_base {
 public:
  explicit Page_QV_50(Com* p_com);
  void resized() override;
};
