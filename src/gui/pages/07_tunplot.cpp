/*
 * Builds a page without controls, so resized has nothing to place.
 */
#include "gui/pages/07_tunplot.h"

Page_QV_7::Page_QV_7(Com* p_com_) : Page_base(p_com_, 7, "Page_QV_7") { Trace_end(); }

void Page_QV_7::resized() {}
