/*
 * Builds the lattice view's page: one row of controls that stay visible, and under it the tabs
 * with the detailed settings. The controls come from the shared Netplot_ helpers, which are given
 * this page, the hub member and the Netplot field to bind, and At then places what they return.
 */
#include "gui/pages/23_netplot_settings.h"

#include "gui/pages/24_netplot_display.h"
#include "gui/pages/25_netplot_dynamics.h"
#include "gui/pages/26_netplot_window.h"
#include "gui/pages/27_netplot_window2.h"
#include "gui/pages/28_netplot_colors.h"
#include "gui/pages/netplot_controls.h"

Page_QV_23::Page_QV_23(Com* p_com_) : Page_base(p_com_, 23, "Page_QV_23") {
  At(Make_label(&Com::Netplot_o_min_label, "Netplot_o_min_label", "octaves:"), 12, 10, 64, 20);
  // One control covers two fields, o_min and o_max, opened at 3 and 8. It asks for the changed_1
  // kind of redraw, unlike the ranges on the Window2 page, which ask for af_changes.
  At(Netplot_range(*this, &Com::Netplot_o_min, "Netplot_o_min", &Netplot::o_min, &Netplot::o_max, 3, 8,
                   " minimal and maximal octave displayed on tunplot and netplot. Rem: 5 is the standard octave",
                   Netplot_redraw::changed_1, &Com::Process_message_Netplot_o_min),
     76, 10, 120, 20);
  At(Make_label(&Com::Netplot_o_min_pad, "Netplot_o_min_pad"), 196, 10, 12, 20);
  At(Make_label(&Com::Netplot_opt_forest_pad, "Netplot_opt_forest_pad"), 232, 10, 0, 20);
  At(Netplot_toggle(*this, &Com::Netplot_opt_forest, "Netplot_opt_forest", &Netplot::opt_forest, false,
                    "1: picture of all rationals"),
     232, 10, 30, 20);
  At(Make_label(&Com::Netplot_opt_forest_label, "Netplot_opt_forest_label", ": show forest "), 262, 10, 124, 20);
  At(Make_label(&Com::Netplot_C_forest_label, "Netplot_C_forest_label", "Forest color:"), 430, 10, 104, 20);
  At(Netplot_colour(*this, &Com::Netplot_C_forest, "Netplot_C_forest", &Netplot::C_forest,
                    "Color of  notes for the forest in netplot", &Com::Process_message_Netplot_C_forest),
     534, 10, 30, 20);
  At(Make_label(&Com::Netplot_opt_show_mouse_pad, "Netplot_opt_show_mouse_pad"), 600, 10, 0, 20);
  // Passing none keeps this switch from requesting a redraw when it is clicked.
  At(Netplot_toggle(*this, &Com::Netplot_opt_show_mouse, "Netplot_opt_show_mouse", &Netplot::opt_show_mouse, true,
                    "Show mouse selection", Netplot_redraw::none),
     600, 10, 30, 20);
  At(Make_label(&Com::Netplot_opt_show_mouse_label, "Netplot_opt_show_mouse_label", ":opt_show_mouse"), 630, 10, 132,
     20);

  // Set before the tabs are made. The row above occupies y 10 to 30, so starting at 40 leaves a
  // gap of 10; a second row of controls would need a larger y here.
  tab_bounds = {0, 40, 1024, 750};  // below the lattice view's own controls
  Make_tabs();
  Add_tab("1 Display", new Page_QV_24(p_com));
  Add_tab("2 Dynamics", new Page_QV_25(p_com));
  Add_tab("3 Window", new Page_QV_26(p_com));
  Add_tab("3 Window2", new Page_QV_27(p_com));
  Add_tab("4 Colors", new Page_QV_28(p_com));
  End_tabs();
  Trace_end();
}
