#include "gui/pages/49_verbose.h"

Page_QV_49::Page_QV_49(Com* p_com_) : Page_base(p_com_, 49, "Page_QV_49") { Trace_end(); }

void Page_QV_49::resized() {}
