#include "gui/pages/19_dev_save_load.h"

Page_QV_19::Page_QV_19(Com* p_com_) : Page_base(p_com_, 19, "Page_QV_19") { Trace_end(); }

void Page_QV_19::resized() {}
