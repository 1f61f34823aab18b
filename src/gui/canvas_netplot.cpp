/*
 * Ties the lattice window to the hub's netplot. Each paint gives the view its current bounds and
 * state before drawing, because the pointer's pixels are converted with those sizes.
 */
#include "gui/canvas_netplot.h"


TCanvas_Netplot_Dessin::TCanvas_Netplot_Dessin(Com* hub, const juce::String& title, juce::Colour background,
                                               int buttons, bool desktop)
    : TCanvas_view<Netplot>(hub, &Com::netplot, Slot_Netplot_Dessin, title, background, buttons, desktop) {}

void TCanvas_Netplot_Dessin::paint(juce::Graphics& g) {
  if (!p_com) return;
  Netplot& view = View_of();
  view.canvas.x = getX(), view.canvas.y = getY();
  view.canvas.width = getWidth(), view.canvas.height = getHeight();
  view.external = display_state;
  view.Dessin(g);
}
