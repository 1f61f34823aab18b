#include "gui/pages/47_markov.h"

Page_QV_47::Page_QV_47(Com* p_com_) : Page_base(p_com_, 47, "Page_QV_47") { Trace_end(); }

void Page_QV_47::resized() {}
