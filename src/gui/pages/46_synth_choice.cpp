#include "gui/pages/46_synth_choice.h"

Page_QV_46::Page_QV_46(Com* p_com_) : Page_base(p_com_, 46, "Page_QV_46") { Trace_end(); }

void Page_QV_46::resized() {}
