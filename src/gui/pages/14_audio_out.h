#pragma once
// Page_QV_14, "2 Audio out" under the root's "3 Audio": the internal synthesizer's instrument by category
// and name, and its reverb and chorus.
#include "gui/page_base.h"

class Page_QV_14 : public Page_base {
 public:
  explicit Page_QV_14(Com* p_com);
};
