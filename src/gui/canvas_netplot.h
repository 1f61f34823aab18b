#pragma once
// The window that holds the lattice view, inside the root page or on the desktop.
#include "display/netplot.h"
#include "gui/canvas_view.h"

class TCanvas_Netplot_Dessin : public TCanvas_view<Netplot> {
 public:
  TCanvas_Netplot_Dessin(Com* hub, const juce::String& title, juce::Colour background, int buttons, bool desktop);
  void paint(juce::Graphics& g) override;
};
