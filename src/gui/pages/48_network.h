#pragma once
// Page_QV_48, "5 Network" of the developer area: the link's switch and server, whose MIDI this instance
// takes and under which id it sends, the mute of received notes, the name announcement, the users window.
#include "gui/page_base.h"

class Page_QV_48 : public Page_base {
 public:
  explicit Page_QV_48(Com* p_com);
};
