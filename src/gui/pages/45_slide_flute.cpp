#include "gui/pages/45_slide_flute.h"

Page_QV_45::Page_QV_45(Com* p_com_) : Page_base(p_com_, 45, "Page_QV_45") { Trace_end(); }

void Page_QV_45::resized() {}
