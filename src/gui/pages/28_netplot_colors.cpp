/*
 * Builds the lattice view's colour settings from a table, so that adding a colour means adding one
 * row. The macro derives the hub members, ids, Netplot field and callback from a single key, and
 * the constructor's loop turns each row into a caption with a colour button beside it.
 */
#include "gui/pages/28_netplot_colors.h"

#include "display/netplot.h"
#include "gui/pages/netplot_controls.h"

namespace {
// Filled by position in NP_COLOUR, so the order of the members here and of the values there must
// stay the same.
struct Colour_row {
  juce::Label* Com::*label;
  const char* label_id;
  const char* caption;
  juce::TextButton* Com::*button;
  const char* button_id;
  int Netplot::*field;
  const char* tooltip;
  void (Com::*callback)();
  int x, y, label_width;  // the caption's place; its button, 30 wide, follows it
};
// One row of the table: caption, colour button and callback, all named after the setting's key.
#define NP_COLOUR(field, caption, tooltip, x, y, label_width)                                                     \
  Colour_row {                                                                                                    \
    &Com::Netplot_##field##_label, "Netplot_" #field "_label", caption, &Com::Netplot_##field, "Netplot_" #field, \
        &Netplot::field, tooltip, &Com::Process_message_Netplot_##field, x, y, label_width                        \
  }
}  // namespace

Page_QV_28::Page_QV_28(Com* p_com_) : Page_base(p_com_, 28, "Page_QV_28") {
  // The key C_bg yields Netplot_C_bg_label, Netplot_C_bg and Process_message_Netplot_C_bg in Com,
  // and C_bg in Netplot. A row compiles only if all four exist.
  const Colour_row rows[] = {
      NP_COLOUR(C_bg, "Back ground:", "background", 12, 10, 96),
      NP_COLOUR(C_l, "lines:", "lines", 174, 10, 48),
      NP_COLOUR(C_ps, "pitch_shift:", "pitch shift", 288, 10, 96),
      NP_COLOUR(C_ps2, "pitch_shift:", "pitch shift", 450, 10, 96),
      NP_COLOUR(C_text, "text:", "text", 612, 10, 40),
      NP_COLOUR(C_select, "select:", "select", 718, 10, 56),
      NP_COLOUR(C_vs, "volume:", "volume", 12, 40, 56),
      NP_COLOUR(C_vol, "volume fill:", "volume fill", 134, 40, 96),
      NP_COLOUR(C_ann2, "annuli:", "annuli", 296, 40, 56),
      NP_COLOUR(C_ann3, "annuli background:", "annuli back ground", 418, 40, 144),
  };
  for (const Colour_row& r : rows) {
    At(Make_label(r.label, r.label_id, r.caption), r.x, r.y, r.label_width, row_height);
    // For the first row the button starts at 12 + 96 = 108 and ends at 138; the next caption, at
    // 174, leaves a gap of 36.
    At(Netplot_colour(*this, r.button, r.button_id, r.field, r.tooltip, r.callback), r.x + r.label_width, r.y, 30,
       row_height);
  }
  Trace_end();
}
