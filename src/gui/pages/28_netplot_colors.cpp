#include "gui/pages/28_netplot_colors.h"

Page_QV_28::Page_QV_28(Com* p_com_) : Page_base(p_com_, 28, "Page_QV_28") { Trace_end(); }

void Page_QV_28::resized() {}
