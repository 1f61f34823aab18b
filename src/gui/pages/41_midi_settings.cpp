#include "gui/pages/41_midi_settings.h"

Page_QV_41::Page_QV_41(Com* p_com_) : Page_base(p_com_, 41, "Page_QV_41") { Trace_end(); }

void Page_QV_41::resized() {}
