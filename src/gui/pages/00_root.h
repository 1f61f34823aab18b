#pragma once
// Page_QV_0, the root page: the editor's whole area. A header row (help, the input channel and its
// colour, "Reset all notes", the displays' octave range), the places of the two displays with their
// show buttons, and the tab tree every page hangs from.
#include "gui/page_base.h"

class Page_QV_0 : public Page_base {
 public:
  explicit Page_QV_0(Com* p_com);
  void resized() override;
};
