#pragma once
// The window that holds the pitch view, inside the root page or on the desktop: it paints the view and
// hands it the pointer. Message thread only.
#include "gui/windows/floating_window.h"

class TCanvas_Tunplot_Dessin : public Plot_canvas {
 public:
  TCanvas_Tunplot_Dessin(Com* hub, const juce::String& title, juce::Colour background, int buttons, bool desktop);

  void mouseMove(const juce::MouseEvent& e) override;
  void mouseExit(const juce::MouseEvent& e) override;
  void mouseDown(const juce::MouseEvent& e) override;
  void mouseUp(const juce::MouseEvent& e) override;
  void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
  void paint(juce::Graphics& g) override;
};
