#pragma once
// Page_QV_11, "1 External Synth" under "2 Midi out": the output transform of controller 2.
#include "gui/page_rows.h"

class Page_QV_11 : public Page_rows {
 public:
  explicit Page_QV_11(Com* p_com);
};
