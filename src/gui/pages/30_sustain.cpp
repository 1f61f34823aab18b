#include "gui/pages/30_sustain.h"

Page_QV_30::Page_QV_30(Com* p_com_) : Page_base(p_com_, 30, "Page_QV_30") { Trace_end(); }

void Page_QV_30::resized() {}
