/*
 * Lays out the pitch view's settings at fixed pixel positions and ties them to fields of the
 * Tunplot object held by the hub. Integer widths go through Slider, the contrast through
 * Coef_slider and the on/off options through Toggle; the forest colour button is built by hand.
 * Handlers keep the Tunplot pointer read while the page is built, so the hub must have its view by
 * then, and replacing the view later would leave the handlers on the old one.
 */
#include "gui/pages/22_tunplot_settings.h"

#include "display/tunplot.h"

namespace {
// Takes width and height, not the right and bottom edges: Rect(12, 10, 96, 20) ends at x = 108,
// exactly where the slider after that caption begins.
juce::Rectangle<int> Rect(int x, int y, int w, int h) { return {x, y, w, h}; }
}  // namespace

Page_QV_22::Page_QV_22(Com* p_com_) : Page_base(p_com_, 22, "Page_QV_22") {
  // Positions are chained by hand: caption 12 to 108, slider 108 to 228, spacer 228 to 240, then a
  // gap of 24 before the next group at 264. Widening one item means moving all that follow it in
  // the row.
  At(Make_label(&Com::Tunplot_width_forest_label, "Tunplot_width_forest_label", "width_forest"), Rect(12, 10, 96, 20));
  Slider(&Com::Tunplot_width_forest, "Tunplot_width_forest", 0,
         "Width of vertical lines of the forest pics. 0: no forest", &Tunplot::width_forest, Rect(108, 10, 120, 20));
  At(Make_label(&Com::Tunplot_width_forest_pad, "Tunplot_width_forest_pad"), Rect(228, 10, 12, 20));
  At(Make_label(&Com::Tunplot_C_forest_label, "Tunplot_C_forest_label", "Forest color:"), Rect(264, 10, 104, 20));
  auto* colour = Make<ColourChangeButton>(&Com::Tunplot_C_forest, "Tunplot_C_forest", p_com);
  colour->setButtonText(" ");
  // JUCE reads the number as ARGB. An opaque colour has its top bit set and would be negative as a
  // signed 32-bit integer; the cast passes the same bits on unsigned.
  colour->setColour(juce::TextButton::buttonColourId, juce::Colour(uint32_t(p_com->tunplot->C_forest)));
  colour->setTooltip("Color of  peak and forest of tunplot");
  // This page only reads C_forest, for the button's first colour; acting on a new choice is left
  // to the hub method.
  colour->callback = &Com::Process_message_Tunplot_C_forest;
  At(colour, Rect(368, 10, 30, 20));
  // The spacer in front of a toggle is 0 wide and shares the toggle's x, so it takes no room in
  // the row.
  At(Make_label(&Com::Tunplot_edit_forest_pad, "Tunplot_edit_forest_pad"), Rect(434, 10, 0, 20));
  // Switching the mode needs its own follow-up, af_edit_forest, where the label options below use
  // af_changes.
  Toggle(&Com::Tunplot_edit_forest, "Tunplot_edit_forest", false,
         "1: allows to access to any note in the forest with tunplot or netplot, using the mouse. You can "
         "des/activate this mode using right clic mouse button.",
         &Tunplot::edit_forest, &Tunplot::af_edit_forest, Rect(434, 10, 30, 20));
  At(Make_label(&Com::Tunplot_edit_forest_label, "Tunplot_edit_forest_label", ": edit forest"), Rect(464, 10, 116, 20));

  At(Make_label(&Com::Tunplot_opt_label_frac_pad, "Tunplot_opt_label_frac_pad"), Rect(12, 40, 0, 20));
  Toggle(&Com::Tunplot_opt_label_frac, "Tunplot_opt_label_frac", false, "Put fraction labels on sticks",
         &Tunplot::opt_label_frac, &Tunplot::af_changes, Rect(12, 40, 30, 20));
  At(Make_label(&Com::Tunplot_opt_label_frac_label, "Tunplot_opt_label_frac_label", ":show fractions "),
     Rect(42, 40, 140, 20));
  At(Make_label(&Com::Tunplot_opt_display_ch_in_pad, "Tunplot_opt_display_ch_in_pad"), Rect(12, 70, 0, 20));
  Toggle(&Com::Tunplot_opt_display_ch_in, "Tunplot_opt_display_ch_in", true, "Display ch_in number near the note",
         &Tunplot::opt_display_ch_in, &Tunplot::af_changes, Rect(12, 70, 30, 20));
  At(Make_label(&Com::Tunplot_opt_display_ch_in_label, "Tunplot_opt_display_ch_in_label", ":display_ch_in"),
     Rect(42, 70, 124, 20));
  At(Make_label(&Com::Tunplot_coef_label, "Tunplot_coef_label", "coef contrast of dissonance (1-20) :"),
     Rect(210, 70, 288, 20));
  Coef_slider(Rect(498, 70, 120, 20));
  At(Make_label(&Com::Tunplot_coef_pad, "Tunplot_coef_pad"), Rect(618, 70, 12, 20));

  At(Make_label(&Com::Tunplot_width_equal_label, "Tunplot_width_equal_label", "width_equal"), Rect(12, 100, 88, 20));
  Slider(&Com::Tunplot_width_equal, "Tunplot_width_equal", 1, "Width of vertical lines for the equal temperament",
         &Tunplot::width_equal, Rect(100, 100, 120, 20));
  At(Make_label(&Com::Tunplot_width_equal_pad, "Tunplot_width_equal_pad"), Rect(220, 100, 12, 20));
  At(Make_label(&Com::Tunplot_width_temp_label, "Tunplot_width_temp_label", "width_temp"), Rect(256, 100, 80, 20));
  Slider(&Com::Tunplot_width_temp, "Tunplot_width_temp", 5, "Width of vertical lines of the notes of the temperament",
         &Tunplot::width_temp, Rect(336, 100, 120, 20));
  At(Make_label(&Com::Tunplot_width_temp_pad, "Tunplot_width_temp_pad"), Rect(456, 100, 12, 20));

  At(Make_label(&Com::Tunplot_width_interv_label, "Tunplot_width_interv_label", "width_intervals"),
     Rect(12, 130, 120, 20));
  Slider(&Com::Tunplot_width_interv, "Tunplot_width_interv", 3, "Width of horizontal intervals for pitch research",
         &Tunplot::width_interv, Rect(132, 130, 120, 20));
  At(Make_label(&Com::Tunplot_width_interv_pad, "Tunplot_width_interv_pad"), Rect(252, 130, 12, 20));
  At(Make_label(&Com::Tunplot_width_min_label, "Tunplot_width_min_label", "width_min"), Rect(288, 130, 72, 20));
  Slider(&Com::Tunplot_width_min, "Tunplot_width_min", 8, "Width of vertical lines of the note of minimal dissonance",
         &Tunplot::width_min, Rect(360, 130, 120, 20));
  At(Make_label(&Com::Tunplot_width_min_pad, "Tunplot_width_min_pad"), Rect(480, 130, 12, 20));
  // The two pointer switches only store: the view uses them at its next paint.
  At(Make_label(&Com::Tunplot_opt_show_mouse_pad, "Tunplot_opt_show_mouse_pad"), Rect(516, 130, 0, 20));
  Toggle(&Com::Tunplot_opt_show_mouse, "Tunplot_opt_show_mouse", true, "Show mouse selection",
         &Tunplot::opt_show_mouse, nullptr, Rect(516, 130, 30, 20));
  At(Make_label(&Com::Tunplot_opt_show_mouse_label, "Tunplot_opt_show_mouse_label", ":opt_show_mouse"),
     Rect(546, 130, 132, 20));
  At(Make_label(&Com::Tunplot_opt_display_note_properties_pad, "Tunplot_opt_display_note_properties_pad"),
     Rect(722, 130, 0, 20));
  Toggle(&Com::Tunplot_opt_display_note_properties, "Tunplot_opt_display_note_properties", false,
         "1: print the property of the active note under the mouse", &Tunplot::opt_display_note_properties, nullptr,
         Rect(722, 130, 30, 20));
  At(Make_label(&Com::Tunplot_opt_display_note_properties_label, "Tunplot_opt_display_note_properties_label",
                ":opt_display_note_properties"),
     Rect(752, 130, 236, 20));
  Trace_end();
}

// The member pointer selects which width the handler compares and stores, so one body serves all
// the integer sliders. The start value comes from the caller and is not read from the field, so
// the two have to be kept in step by hand.
void Page_QV_22::Slider(juce::Slider* Com::*member, const char* id, double value, const char* tooltip,
                        int Tunplot::*field, juce::Rectangle<int> bounds) {
  juce::Slider* s = Make_slider(member, id, 1, value);
  s->setTooltip(tooltip);
  Tunplot* view = p_com->tunplot;
  // Captured by value because the parameters are gone by the time the slider moves.
  s->onValueChange = [s, view, field] {
    const double v = s->getValue();
    // The comparison is made before truncation. With the field at 3, a value of 3.0 returns here
    // and causes no redraw, 4.0 is stored as 4, and 3.5 would be stored as 3 and still mark the
    // view.
    if (v == double(view->*field)) return;
    view->*field = int(v);
    view->af_changes();
  };
  At(s, bounds);
}

// Separate from Slider because coef is not an int field: a value such as 10.5 has to arrive
// without being cut to 10.
void Page_QV_22::Coef_slider(juce::Rectangle<int> bounds) {
  juce::Slider* s = Make_slider(&Com::Tunplot_coef, "Tunplot_coef", 1, 10);
  Tunplot* view = p_com->tunplot;
  s->onValueChange = [s, view] {
    const double v = s->getValue();
    if (v == view->coef) return;
    view->coef = v;
    view->af_changes();
  };
  At(s, bounds);
}

// The field receives 1 or 0, and the optional follow-up runs after the store, so it already finds
// the new state in the view.
void Page_QV_22::Toggle(juce::Button* Com::*member, const char* id, bool on, const char* tooltip,
                        int Tunplot::*field, void (Tunplot::*then)(), juce::Rectangle<int> bounds) {
  auto* b = Make<juce::ToggleButton>(member, id);
  // Set without notification, so building the page neither writes the field nor runs the
  // follow-up; the field keeps its own value until the first click.
  b->setToggleState(on, juce::dontSendNotification);
  b->setTooltip(tooltip);
  Tunplot* view = p_com->tunplot;
  b->onClick = [b, view, field, then] {
    view->*field = b->getToggleState() ? 1 : 0;
    // A null follow-up means that a click stores the value and does nothing more.
    if (then) (view->*then)();
  };
  At(b, bounds);
}
