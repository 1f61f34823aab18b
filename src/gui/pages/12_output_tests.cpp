#include "gui/pages/12_output_tests.h"

Page_QV_12::Page_QV_12(Com* p_com_) : Page_base(p_com_, 12, "Page_QV_12") { Trace_end(); }

void Page_QV_12::resized() {}
