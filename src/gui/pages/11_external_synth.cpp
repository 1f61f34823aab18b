#include "gui/pages/11_external_synth.h"

Page_QV_11::Page_QV_11(Com* p_com_) : Page_base(p_com_, 11, "Page_QV_11") { Trace_end(); }

void Page_QV_11::resized() {}
