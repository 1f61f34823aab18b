/*
 * Makes controls tied to fields of the lattice view through member pointers. The toggle, slider
 * and range handlers find the view through the hub at each event, store first and redraw second,
 * so the redraw sees the new value. The colour button reads its field while it is built, so the
 * view must exist by then.
 */
#include "gui/pages/netplot_controls.h"

namespace {
// With none, both tests fail and nothing is called.
void Redraw(Netplot& np, Netplot_redraw redraw) {
  if (redraw == Netplot_redraw::af_changes) np.af_changes();
  if (redraw == Netplot_redraw::changed_1) np.changed = 1;
}
}  // namespace

juce::Button* Netplot_toggle(Page_base& page, juce::Button* Com::*member, const char* id, int Netplot::*field,
                             bool on, const char* tooltip, Netplot_redraw redraw) {
  auto* b = page.Make<juce::ToggleButton>(member, id);
  b->setToggleState(on, juce::dontSendNotification);
  b->setTooltip(tooltip);
  Com* c = page.p_com;
  b->onClick = [c, b, field, redraw] {
    c->netplot->*field = b->getToggleState() ? 1 : 0;
    Redraw(*c->netplot, redraw);
  };
  return b;
}

juce::Slider* Netplot_slider(Page_base& page, juce::Slider* Com::*member, const char* id, double Netplot::*field,
                             double step, double value, const char* tooltip, Netplot_redraw redraw) {
  auto* s = page.Make_slider(member, id, step, value);
  s->setTooltip(tooltip);
  Com* c = page.p_com;
  s->onValueChange = [c, s, field, redraw] {
    const double v = s->getValue();
    // A slider set to the value the view already holds stops here, without a redraw.
    if (v == c->netplot->*field) return;
    c->netplot->*field = v;
    Redraw(*c->netplot, redraw);
  };
  return s;
}

juce::Slider* Netplot_range(Page_base& page, juce::Slider* Com::*member, const char* id, int Netplot::*lower,
                            int Netplot::*upper, double lower_value, double upper_value, const char* tooltip,
                            Netplot_redraw redraw, void (Com::*text)()) {
  auto* s = page.Make_range(member, id, 1, lower_value, upper_value);
  s->setTooltip(tooltip);
  Com* c = page.p_com;
  // The text method runs on every notification, even when neither thumb differs from its field.
  s->onValueChange = [c, s, lower, upper, redraw, text] {
    Netplot& np = *c->netplot;
    const double a = s->getMinValue(), b = s->getMaxValue();
    // With fields 2 and 5 and thumbs at 3 and 5, only the lower field is stored and one redraw is
    // asked for.
    if (a != double(np.*lower)) {
      np.*lower = int(a);
      Redraw(np, redraw);
    }
    if (b != double(np.*upper)) {
      np.*upper = int(b);
      Redraw(np, redraw);
    }
    (c->*text)();
  };
  return s;
}

ColourChangeButton* Netplot_colour(Page_base& page, juce::TextButton* Com::*member, const char* id,
                                   int Netplot::*field, const char* tooltip, void (Com::*callback)()) {
  auto* b = page.Make<ColourChangeButton>(member, id, page.p_com);
  b->setButtonText(" ");
  // The signed field is reread as 32 unsigned ARGB bits: -1 becomes 0xffffffff, opaque white.
  b->setColour(juce::TextButton::buttonColourId, juce::Colour(uint32_t(page.p_com->netplot->*field)));
  b->setTooltip(tooltip);
  b->callback = callback;
  return b;
}
