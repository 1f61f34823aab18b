/*
 * Groups the settings of the two plot views under tabs and has no controls itself.
 */
#include "gui/pages/21_dev_display.h"

#include "gui/pages/22_tunplot_settings.h"
#include "gui/pages/23_netplot_settings.h"

Page_QV_21::Page_QV_21(Com* p_com_) : Page_base(p_com_, 21, "Page_QV_21") {
  Make_tabs();
  Add_tab("1 Tunplot", new Page_QV_22(p_com));
  Add_tab("2 Netplot", new Page_QV_23(p_com));
  End_tabs();
  Trace_end();
}
