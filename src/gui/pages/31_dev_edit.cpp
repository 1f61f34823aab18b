#include "gui/pages/31_dev_edit.h"

Page_QV_31::Page_QV_31(Com* p_com_) : Page_base(p_com_, 31, "Page_QV_31") { Trace_end(); }

void Page_QV_31::resized() {}
