#pragma once
// Page_QV_44, "2 Pitch detection" of the developer audio in.
#include "gui/page_rows.h"

class Page_QV_44 : public Page_rows {
 public:
  explicit Page_QV_44(Com* p_com);
};
