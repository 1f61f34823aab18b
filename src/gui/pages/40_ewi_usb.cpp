#include "gui/pages/40_ewi_usb.h"

Page_QV_40::Page_QV_40(Com* p_com_) : Page_base(p_com_, 40, "Page_QV_40") { Trace_end(); }

void Page_QV_40::resized() {}
