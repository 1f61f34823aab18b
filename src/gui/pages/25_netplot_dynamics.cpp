/*
 * Holds the two settings for how the lattice picture moves: whether it is smoothed and when it is
 * recentred.
 */
#include "gui/pages/25_netplot_dynamics.h"

#include "gui/pages/netplot_controls.h"

Page_QV_25::Page_QV_25(Com* p_com_) : Page_base(p_com_, 25, "Page_QV_25") {
  At(Make_label(&Com::Netplot_opt_smooth_pad, "Netplot_opt_smooth_pad"), 12, 10, 0, 20);
  // Names no redraw kind and so takes the helper's default, while the threshold below explicitly
  // asks for none.
  At(Netplot_toggle(*this, &Com::Netplot_opt_smooth, "Netplot_opt_smooth", &Netplot::opt_smooth, true,
                    "0: fixed image, 1: smoothing"),
     12, 10, 30, 20);
  At(Make_label(&Com::Netplot_opt_smooth_label, "Netplot_opt_smooth_label", ":smooth"), 42, 10, 68, 20);
  // The caption runs from 154 to 250, where its slider starts, so the two positions must change
  // together.
  At(Make_label(&Com::Netplot_seuil_smooth_label, "Netplot_seuil_smooth_label", "seuil_smooth"), 154, 10, 96, 20);
  // The threshold only waits for the next paint.
  At(Netplot_slider(*this, &Com::Netplot_seuil_smooth, "Netplot_seuil_smooth", &Netplot::seuil_smooth, 0.01, 0.8,
                    "When to recenter the picture: if Center > seuil_smooth * Size_of_screen. Take 0< seuil_s =< 1",
                    Netplot_redraw::none),
     250, 10, 120, 20);
  At(Make_label(&Com::Netplot_seuil_smooth_pad, "Netplot_seuil_smooth_pad"), 370, 10, 12, 20);
  Trace_end();
}
