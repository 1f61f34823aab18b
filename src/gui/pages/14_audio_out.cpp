#include "gui/pages/14_audio_out.h"

Page_QV_14::Page_QV_14(Com* p_com_) : Page_base(p_com_, 14, "Page_QV_14") { Trace_end(); }

void Page_QV_14::resized() {}
