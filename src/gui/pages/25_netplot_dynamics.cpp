#include "gui/pages/25_netplot_dynamics.h"

Page_QV_25::Page_QV_25(Com* p_com_) : Page_base(p_com_, 25, "Page_QV_25") { Trace_end(); }

void Page_QV_25::resized() {}
