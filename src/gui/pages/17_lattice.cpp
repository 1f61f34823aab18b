#include "gui/pages/17_lattice.h"

Page_QV_17::Page_QV_17(Com* p_com_) : Page_base(p_com_, 17, "Page_QV_17") { Trace_end(); }

void Page_QV_17::resized() {}
