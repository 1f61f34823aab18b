#include "gui/pages/29_monitor.h"

Page_QV_29::Page_QV_29(Com* p_com_) : Page_base(p_com_, 29, "Page_QV_29") { Trace_end(); }

void Page_QV_29::resized() {}
