#include "gui/pages/05_change_chord.h"

Page_QV_5::Page_QV_5(Com* p_com_) : Page_base(p_com_, 5, "Page_QV_5") { Trace_end(); }

void Page_QV_5::resized() {}
