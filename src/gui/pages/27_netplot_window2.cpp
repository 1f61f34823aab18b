#include "gui/pages/27_netplot_window2.h"

Page_QV_27::Page_QV_27(Com* p_com_) : Page_base(p_com_, 27, "Page_QV_27") { Trace_end(); }

void Page_QV_27::resized() {}
