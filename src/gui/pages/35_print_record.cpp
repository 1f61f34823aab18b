#include "gui/pages/35_print_record.h"

Page_QV_35::Page_QV_35(Com* p_com_) : Page_base(p_com_, 35, "Page_QV_35") { Trace_end(); }

void Page_QV_35::resized() {}
