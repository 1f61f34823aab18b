/*
 * Sets up a page without controls, so resizing lays out nothing.
 */
#include "gui/pages/33_pitch_adjust.h"

Page_QV_33::Page_QV_33(Com* p_com_) : Page_base(p_com_, 33, "Page_QV_33") { Trace_end(); }

void Page_QV_33::resized() {}
