#include "gui/pages/08_edit.h"

Page_QV_8::Page_QV_8(Com* p_com_) : Page_base(p_com_, 8, "Page_QV_8") { Trace_end(); }

void Page_QV_8::resized() {}
