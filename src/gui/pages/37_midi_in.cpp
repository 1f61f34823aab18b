#include "gui/pages/37_midi_in.h"

Page_QV_37::Page_QV_37(Com* p_com_) : Page_base(p_com_, 37, "Page_QV_37") { Trace_end(); }

void Page_QV_37::resized() {}
