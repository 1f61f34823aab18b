#pragma once
// The two note views' canvases, inside the root page or in a window of their own.
#include "gui/canvas_tunplot.h"
#include "gui/windows/floating_window.h"

class TCanvas_Netplot_Dessin : public Plot_canvas {
 public:
  TCanvas_Netplot_Dessin(Com* p_com, const juce::String& title, juce::Colour background, int buttons, bool desktop)
      : Plot_canvas(p_com, Slot_Netplot_Dessin, title, background, buttons, desktop) {}
};
