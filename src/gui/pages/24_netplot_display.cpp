/*
 * Puts the lattice view's drawing options on two rows: three switches and the contrast first, then
 * the radius of the octave circles. Each control is created by a Netplot_ helper that receives the
 * matching Netplot field, and is then placed by At. No call here names a redraw kind, so all of
 * them take the helpers' default.
 */
#include "gui/pages/24_netplot_display.h"

#include "gui/pages/netplot_controls.h"

Page_QV_24::Page_QV_24(Com* p_com_) : Page_base(p_com_, 24, "Page_QV_24") {
  At(Make_label(&Com::Netplot_opt_grid_pad, "Netplot_opt_grid_pad"), 12, 10, 0, 20);
  At(Netplot_toggle(*this, &Com::Netplot_opt_grid, "Netplot_opt_grid", &Netplot::opt_grid, false,
                    "0: no grid, 1: grid"),
     12, 10, 30, 20);
  At(Make_label(&Com::Netplot_opt_grid_label, "Netplot_opt_grid_label", ":grid"), 42, 10, 52, 20);
  At(Make_label(&Com::Netplot_opt_show_pitch_shift_pad, "Netplot_opt_show_pitch_shift_pad"), 138, 10, 0, 20);
  // A group that ends in a caption leaves 44 before the next one: the grid caption ends at 42 + 52
  // = 94, so this toggle starts at 138, and its own caption ends at 316, which puts the next
  // toggle at 360.
  At(Netplot_toggle(*this, &Com::Netplot_opt_show_pitch_shift, "Netplot_opt_show_pitch_shift",
                    &Netplot::opt_show_pitch_shift, false, "0: no, 1: show pitch shift"),
     138, 10, 30, 20);
  At(Make_label(&Com::Netplot_opt_show_pitch_shift_label, "Netplot_opt_show_pitch_shift_label", ":show pitch shift"),
     168, 10, 148, 20);
  At(Make_label(&Com::Netplot_opt_show_audio_pitch_shift_pad, "Netplot_opt_show_audio_pitch_shift_pad"), 360, 10, 0,
     20);
  At(Netplot_toggle(*this, &Com::Netplot_opt_show_audio_pitch_shift, "Netplot_opt_show_audio_pitch_shift",
                    &Netplot::opt_show_audio_pitch_shift, false, "0: no, 1: show audio pitch shift"),
     360, 10, 30, 20);
  At(Make_label(&Com::Netplot_opt_show_audio_pitch_shift_label, "Netplot_opt_show_audio_pitch_shift_label",
                ":show audio pitch shift"),
     390, 10, 196, 20);
  At(Make_label(&Com::Netplot_coef_label, "Netplot_coef_label", "contrast of dis:"), 630, 10, 128, 20);
  At(Netplot_slider(*this, &Com::Netplot_coef, "Netplot_coef", &Netplot::coef, 1, 1, ""), 758, 10, 120, 20);
  At(Make_label(&Com::Netplot_coef_pad, "Netplot_coef_pad"), 878, 10, 12, 20);
  At(Make_label(&Com::Netplot_radius_oct_label, "Netplot_radius_oct_label", "radius of octave circles:"), 12, 40, 288,
     20);
  // The values are small fractions, so the bound field has to be a floating-point one; an integer
  // would turn 0.015 into 0.
  At(Netplot_slider(*this, &Com::Netplot_radius_oct, "Netplot_radius_oct", &Netplot::radius_oct, 0.003, 0.015, ""), 300,
     40, 120, 20);
  At(Make_label(&Com::Netplot_radius_oct_pad, "Netplot_radius_oct_pad"), 420, 40, 12, 20);
  Trace_end();
}
