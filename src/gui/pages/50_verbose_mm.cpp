#include "gui/pages/50_verbose_mm.h"

Page_QV_50::Page_QV_50(Com* p_com_) : Page_base(p_com_, 50, "Page_QV_50") { Trace_end(); }

void Page_QV_50::resized() {}
