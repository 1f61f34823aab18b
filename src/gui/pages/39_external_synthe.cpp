#include "gui/pages/39_external_synthe.h"

Page_QV_39::Page_QV_39(Com* p_com_) : Page_base(p_com_, 39, "Page_QV_39") { Trace_end(); }

void Page_QV_39::resized() {}
