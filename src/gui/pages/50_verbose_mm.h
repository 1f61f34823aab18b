#pragma once
// Page_QV_50, "9 VerboseMM" of the developer area: the MIDI monitor.
#include "gui/page_rows.h"

class Page_QV_50 : public Page_rows {
 public:
  explicit Page_QV_50(Com* p_com);
};
