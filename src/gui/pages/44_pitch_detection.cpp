#include "gui/pages/44_pitch_detection.h"

Page_QV_44::Page_QV_44(Com* p_com_) : Page_base(p_com_, 44, "Page_QV_44") { Trace_end(); }

void Page_QV_44::resized() {}
