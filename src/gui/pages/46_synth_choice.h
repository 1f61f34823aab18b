#pragma once
// Page_QV_46, "2 Audio out" of the developer audio: the internal-synthesizer choice.
#include "gui/page_rows.h"

class Page_QV_46 : public Page_rows {
 public:
  explicit Page_QV_46(Com* p_com);
};
