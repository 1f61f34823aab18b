#include "gui/pages/34_extra.h"

Page_QV_34::Page_QV_34(Com* p_com_) : Page_base(p_com_, 34, "Page_QV_34") { Trace_end(); }

void Page_QV_34::resized() {}
