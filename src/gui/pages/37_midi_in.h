#pragma once
// Page_QV_37, "2 Midi in" of the developer MIDI: MIDI-control scan and trivial transmission.
#include "gui/page_base.h"

class Page_QV_37 : public Page_base {
 public:
  explicit Page_QV_37(Com* p_com);
  void resized() override;
};
