/*
 * Collects the settings for the lattice view's projection: the perspective switch and the
 * observer's three coordinates, followed by the annulus radius and the ratio for higher harmonics.
 * The shared helpers tie each control to its own Netplot field, so the coordinates are adjusted
 * independently of one another.
 */
#include "gui/pages/26_netplot_window.h"

#include "gui/pages/netplot_controls.h"

Page_QV_26::Page_QV_26(Com* p_com_) : Page_base(p_com_, 26, "Page_QV_26") {
  At(Make_label(&Com::Netplot_opt_perspective_pad, "Netplot_opt_perspective_pad"), 12, 10, 0, 20);
  At(Netplot_toggle(*this, &Com::Netplot_opt_perspective, "Netplot_opt_perspective", &Netplot::opt_perspective, true,
                    "1: plot in perspective"),
     12, 10, 30, 20);
  At(Make_label(&Com::Netplot_opt_perspective_label, "Netplot_opt_perspective_label", ":opt_perspective"), 42, 10, 140,
     20);
  At(Make_label(&Com::Netplot_x_pp_label, "Netplot_x_pp_label", "x_obs  persp."), 226, 10, 104, 20);
  At(Netplot_slider(*this, &Com::Netplot_x_pp, "Netplot_x_pp", &Netplot::x_pp, 0.1, 5, ""), 330, 10, 120, 20);
  At(Make_label(&Com::Netplot_x_pp_pad, "Netplot_x_pp_pad"), 450, 10, 12, 20);
  At(Make_label(&Com::Netplot_y_pp_label, "Netplot_y_pp_label", "y_obs  persp."), 486, 10, 104, 20);
  // A group that ends in a slider's spacer leaves 24 before the next: the x group ends at 450 + 12
  // = 462, so the y caption starts at 486 and, being 104 wide, puts this slider at 590.
  At(Netplot_slider(*this, &Com::Netplot_y_pp, "Netplot_y_pp", &Netplot::y_pp, 0.1, 6, ""), 590, 10, 120, 20);
  At(Make_label(&Com::Netplot_y_pp_pad, "Netplot_y_pp_pad"), 710, 10, 12, 20);
  At(Make_label(&Com::Netplot_z_pp_label, "Netplot_z_pp_label", "z_obs  persp."), 12, 40, 104, 20);
  At(Netplot_slider(*this, &Com::Netplot_z_pp, "Netplot_z_pp", &Netplot::z_pp, 0.1, 9, ""), 116, 40, 120, 20);
  At(Make_label(&Com::Netplot_z_pp_pad, "Netplot_z_pp_pad"), 236, 40, 12, 20);
  At(Make_label(&Com::Netplot_R2_label, "Netplot_R2_label", "R2 :"), 272, 40, 32, 20);
  // At returns the control it has placed, which lets the style be changed in the same statement.
  // The change has to come after the helper has made the slider, and it gives this one buttons to
  // step with.
  At(Netplot_slider(*this, &Com::Netplot_R2, "Netplot_R2", &Netplot::R2, 0.02, 0.24, "extern radius of annuli"), 304,
     40, 120, 20)
      ->setSliderStyle(juce::Slider::IncDecButtons);
  At(Make_label(&Com::Netplot_R2_pad, "Netplot_R2_pad"), 424, 40, 12, 20);
  At(Make_label(&Com::Netplot_C2_label, "Netplot_C2_label", "C2 :"), 460, 40, 32, 20);
  At(Netplot_slider(*this, &Com::Netplot_C2, "Netplot_C2", &Netplot::C2, 0.02, 0.5, "Ratio for harmonics 11,13,17"),
     492, 40, 120, 20)
      ->setSliderStyle(juce::Slider::IncDecButtons);
  At(Make_label(&Com::Netplot_C2_pad, "Netplot_C2_pad"), 612, 40, 12, 20);
  Trace_end();
}
