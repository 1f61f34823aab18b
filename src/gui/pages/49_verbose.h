#pragma once
// Page_QV_49, "9 Verbose" of the developer area: the trace switches.
#include "gui/page_rows.h"

class Page_QV_49 : public Page_rows {
 public:
  explicit Page_QV_49(Com* p_com);
};
