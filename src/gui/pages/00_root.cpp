#include "gui/pages/00_root.h"

Page_QV_0::Page_QV_0(Com* p_com_) : Page_base(p_com_, 0, "Page_QV_0") { Trace_end(); }

void Page_QV_0::resized() {
  if (tabs) tabs->setBounds(getLocalBounds());
}
