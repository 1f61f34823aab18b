/*
 * Sets up page 48 with no controls of its own, so resized has nothing to place.
 */
#include "gui/pages/48_network.h"

Page_QV_48::Page_QV_48(Com* p_com_) : Page_base(p_com_, 48, "Page_QV_48") { Trace_end(); }

void Page_QV_48::resized() {}
