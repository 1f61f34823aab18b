/*
 * Ties the pitch window to the hub's tunplot. Each paint passes on the window's state and bounds,
 * and without a hub nothing is drawn.
 */
#include "gui/canvas_tunplot.h"


TCanvas_Tunplot_Dessin::TCanvas_Tunplot_Dessin(Com* hub, const juce::String& title, juce::Colour background,
                                               int buttons, bool desktop)
    : TCanvas_view<Tunplot>(hub, &Com::tunplot, Slot_Tunplot_Dessin, title, background, buttons, desktop) {}

void TCanvas_Tunplot_Dessin::paint(juce::Graphics& g) {
  if (!p_com) return;
  Tunplot& view = View_of();
  view.external = display_state;
  view.Dessin(g, getX(), getY(), getWidth(), getHeight());
}
