#include "gui/pages/23_netplot_settings.h"

#include "gui/pages/24_netplot_display.h"
#include "gui/pages/25_netplot_dynamics.h"
#include "gui/pages/26_netplot_window.h"
#include "gui/pages/27_netplot_window2.h"
#include "gui/pages/28_netplot_colors.h"

Page_QV_23::Page_QV_23(Com* p_com_) : Page_base(p_com_, 23, "Page_QV_23") {
  Make_tabs();
  Add_tab("1 Display", new Page_QV_24(p_com));
  Add_tab("2 Dynamics", new Page_QV_25(p_com));
  Add_tab("3 Window", new Page_QV_26(p_com));
  Add_tab("3 Window2", new Page_QV_27(p_com));
  Add_tab("4 Colors", new Page_QV_28(p_com));
  End_tabs();
  Trace_end();
}

// The lattice view's own controls stand above the tabs.
void Page_QV_23::resized() {
  if (tabs) tabs->setBounds(0, 40, 1024, 750);
}
