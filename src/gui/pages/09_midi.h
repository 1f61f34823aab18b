#pragma once
// Page_QV_9, "2 Midi" of the root: the MIDI output of an external synthesizer. Its tabs hold the pages below it.
#include "gui/page_base.h"

class Page_QV_9 : public Page_base {
 public:
  explicit Page_QV_9(Com* p_com);
};
