#include "gui/pages/22_tunplot_settings.h"

Page_QV_22::Page_QV_22(Com* p_com_) : Page_base(p_com_, 22, "Page_QV_22") { Trace_end(); }

void Page_QV_22::resized() {}
