#pragma once
// Page_QV_40, "2 EWI USB" of the developer MIDI out: the wind controller.
#include "gui/page_rows.h"

class Page_QV_40 : public Page_rows {
 public:
  explicit Page_QV_40(Com* p_com);
};
