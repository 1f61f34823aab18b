#pragma once
// Page_QV_39, "1 External Synthe" of the developer MIDI out: the external synthesizer.
#include "gui/page_rows.h"

class Page_QV_39 : public Page_rows {
 public:
  explicit Page_QV_39(Com* p_com);
};
