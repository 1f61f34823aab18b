/*
 * Sets how far the lattice view extends in each of its three directions. Every range control binds
 * a minimum and a maximum field together, requests an af_changes redraw and names its own hub
 * callback.
 */
#include "gui/pages/27_netplot_window2.h"

#include "gui/pages/netplot_controls.h"

Page_QV_27::Page_QV_27(Com* p_com_) : Page_base(p_com_, 27, "Page_QV_27") {
  At(Make_label(&Com::Netplot_x_min_label, "Netplot_x_min_label", "x_min,x_max"), 12, 10, 88, 20);
  // Both ends live in this one control, which the hub knows by the minimum's name; there is no
  // separate x_max control here.
  At(Netplot_range(*this, &Com::Netplot_x_min, "Netplot_x_min", &Netplot::x_min, &Netplot::x_max, -2, 3,
                   "size of lirvane in direction 3", Netplot_redraw::af_changes, &Com::Process_message_Netplot_x_min),
     100, 10, 120, 20);
  At(Make_label(&Com::Netplot_x_min_pad, "Netplot_x_min_pad"), 220, 10, 12, 20);
  At(Make_label(&Com::Netplot_y_min_label, "Netplot_y_min_label", "y_min,ymax"), 256, 10, 80, 20);
  At(Netplot_range(*this, &Com::Netplot_y_min, "Netplot_y_min", &Netplot::y_min, &Netplot::y_max, -2, 2,
                   "size of lirvane in direction 5", Netplot_redraw::af_changes, &Com::Process_message_Netplot_y_min),
     336, 10, 120, 20);
  At(Make_label(&Com::Netplot_y_min_pad, "Netplot_y_min_pad"), 456, 10, 12, 20);
  At(Make_label(&Com::Netplot_z_min_label, "Netplot_z_min_label", "z_min"), 492, 10, 40, 20);
  // Opens with the narrowest span of the three: -1 to 1, against -2 to 3 and -2 to 2.
  At(Netplot_range(*this, &Com::Netplot_z_min, "Netplot_z_min", &Netplot::z_min, &Netplot::z_max, -1, 1,
                   "size of lirvane in direction 7", Netplot_redraw::af_changes, &Com::Process_message_Netplot_z_min),
     532, 10, 120, 20);
  At(Make_label(&Com::Netplot_z_min_pad, "Netplot_z_min_pad"), 652, 10, 12, 20);
  Trace_end();
}
