#pragma once
// Page_QV_37, "2 Midi in" of the developer MIDI: MIDI-control scan and trivial transmission.
#include "gui/page_rows.h"

class Page_QV_37 : public Page_rows {
 public:
  explicit Page_QV_37(Com* p_com);
};
