/*
 * Builds a tab page whose single tab holds the pitch adjustment page.
 */
#include "gui/pages/32_effects.h"

#include "gui/pages/33_pitch_adjust.h"

Page_QV_32::Page_QV_32(Com* p_com_) : Page_base(p_com_, 32, "Page_QV_32") {
  Make_tabs();
  Add_tab("3 Pitch adjust", new Page_QV_33(p_com));
  End_tabs();
  Trace_end();
}
