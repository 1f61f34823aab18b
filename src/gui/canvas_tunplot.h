#pragma once
// The window that holds the pitch view, inside the root page or on the desktop.
#include "display/tunplot.h"
#include "gui/canvas_view.h"

class TCanvas_Tunplot_Dessin : public TCanvas_view<Tunplot> {
 public:
  TCanvas_Tunplot_Dessin(Com* hub, const juce::String& title, juce::Colour background, int buttons, bool desktop);
  void paint(juce::Graphics& g) override;
};
