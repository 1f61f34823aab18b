#include "gui/pages/24_netplot_display.h"

Page_QV_24::Page_QV_24(Com* p_com_) : Page_base(p_com_, 24, "Page_QV_24") { Trace_end(); }

void Page_QV_24::resized() {}
