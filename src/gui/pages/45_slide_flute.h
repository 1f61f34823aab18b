#pragma once
// Page_QV_45, "3 Slide flute" of the developer audio in.
#include "gui/page_rows.h"

class Page_QV_45 : public Page_rows {
 public:
  explicit Page_QV_45(Com* p_com);
};
