#pragma once
// Page_QV_35, "8 Print_Record" of the developer temperaments: the event report of the sounding notes on
// the standard output, as note records or as a chord in the composition file's forms.
#include "gui/page_base.h"

class Page_QV_35 : public Page_base {
 public:
  explicit Page_QV_35(Com* p_com);
};
