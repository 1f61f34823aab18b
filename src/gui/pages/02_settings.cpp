#include "gui/pages/02_settings.h"

Page_QV_2::Page_QV_2(Com* p_com_) : Page_base(p_com_, 2, "Page_QV_2") { Trace_end(); }

void Page_QV_2::resized() {}
