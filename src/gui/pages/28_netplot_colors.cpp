#include "gui/pages/28_netplot_colors.h"

#include "display/netplot.h"
#include "gui/page_layout.h"
#include "gui/pages/netplot_controls.h"

namespace {
struct Colour_row {
  juce::Label* Com::*label;
  const char* label_id;
  const char* caption;
  juce::TextButton* Com::*button;
  const char* button_id;
  int Netplot::*field;
  const char* tooltip;
  void (Com::*callback)();
};
// One row of the table: caption, colour button and callback, all named after the setting's key.
#define NP_COLOUR(field, caption, tooltip)                                                                   \
  Colour_row {                                                                                               \
    &Com::Netplot_##field##_label, "Netplot_" #field "_label", caption, &Com::Netplot_##field, "Netplot_" #field, \
        &Netplot::field, tooltip, &Com::Process_message_Netplot_##field                                      \
  }
}  // namespace

Page_QV_28::Page_QV_28(Com* p_com_) : Page_base(p_com_, 28, "Page_QV_28") {
  const Colour_row rows[] = {
      NP_COLOUR(C_bg, "Back ground:", "background"),      NP_COLOUR(C_l, "lines:", "lines"),
      NP_COLOUR(C_ps, "pitch_shift:", "pitch shift"),     NP_COLOUR(C_ps2, "pitch_shift:", "pitch shift"),
      NP_COLOUR(C_text, "text:", "text"),                 NP_COLOUR(C_select, "select:", "select"),
      NP_COLOUR(C_vs, "volume:", "volume"),               NP_COLOUR(C_vol, "volume fill:", "volume fill"),
      NP_COLOUR(C_ann2, "annuli:", "annuli"),             NP_COLOUR(C_ann3, "annuli background:", "annuli back ground"),
  };
  for (const Colour_row& r : rows) {
    Caption(*this, r.label, r.label_id, r.caption);
    Netplot_colour(*this, r.button, r.button_id, r.field, r.tooltip, r.callback);
  }
  Trace_end();
}

void Page_QV_28::resized() {
  Lay_out(*this, {{"Netplot_C_bg_label", 12, 10, 96, 20},      {"Netplot_C_bg", 108, 10, 30, 20},
                  {"Netplot_C_l_label", 174, 10, 48, 20},      {"Netplot_C_l", 222, 10, 30, 20},
                  {"Netplot_C_ps_label", 288, 10, 96, 20},     {"Netplot_C_ps", 384, 10, 30, 20},
                  {"Netplot_C_ps2_label", 450, 10, 96, 20},    {"Netplot_C_ps2", 546, 10, 30, 20},
                  {"Netplot_C_text_label", 612, 10, 40, 20},   {"Netplot_C_text", 652, 10, 30, 20},
                  {"Netplot_C_select_label", 718, 10, 56, 20}, {"Netplot_C_select", 774, 10, 30, 20},
                  {"Netplot_C_vs_label", 12, 40, 56, 20},      {"Netplot_C_vs", 68, 40, 30, 20},
                  {"Netplot_C_vol_label", 134, 40, 96, 20},    {"Netplot_C_vol", 230, 40, 30, 20},
                  {"Netplot_C_ann2_label", 296, 40, 56, 20},   {"Netplot_C_ann2", 352, 40, 30, 20},
                  {"Netplot_C_ann3_label", 418, 40, 144, 20},  {"Netplot_C_ann3", 562, 40, 30, 20}});
}
