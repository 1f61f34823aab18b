/*
 * Builds a tab page with a single tab, added between Make_tabs and End_tabs.
 */
#include "gui/pages/06_display_settings.h"

#include "gui/pages/07_tunplot.h"

Page_QV_6::Page_QV_6(Com* p_com_) : Page_base(p_com_, 6, "Page_QV_6") {
  Make_tabs();
  Add_tab("1 Tunplot", new Page_QV_7(p_com));
  End_tabs();
  Trace_end();
}
