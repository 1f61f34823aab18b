#include "gui/pages/20_dev_change_chord.h"

Page_QV_20::Page_QV_20(Com* p_com_) : Page_base(p_com_, 20, "Page_QV_20") { Trace_end(); }

void Page_QV_20::resized() {}
