#pragma once
// Page_QV_12, "1 External Synthe" under "2 Midi out": the output test buttons.
#include "gui/page_rows.h"

class Page_QV_12 : public Page_rows {
 public:
  explicit Page_QV_12(Com* p_com);
};
