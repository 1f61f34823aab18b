#include "gui/pages/26_netplot_window.h"

Page_QV_26::Page_QV_26(Com* p_com_) : Page_base(p_com_, 26, "Page_QV_26") { Trace_end(); }

void Page_QV_26::resized() {}
