#include "gui/pages/04_save_load.h"

Page_QV_4::Page_QV_4(Com* p_com_) : Page_base(p_com_, 4, "Page_QV_4") { Trace_end(); }

void Page_QV_4::resized() {}
