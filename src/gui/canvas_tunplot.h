#pragma once
// The window that holds the pitch view, inside the root page or on the desktop: it paints the view and
// hands it the pointer. Message thread only.
#include <juce_gui_basics/juce_gui_basics.h>

class Com;

class TCanvas_Tunplot_Dessin : public juce::DocumentWindow {
 public:
  TCanvas_Tunplot_Dessin(Com* hub, const juce::String& title, juce::Colour background, int buttons, bool desktop);

  void mouseMove(const juce::MouseEvent& e) override;
  void mouseExit(const juce::MouseEvent& e) override;
  void mouseDown(const juce::MouseEvent& e) override;
  void mouseUp(const juce::MouseEvent& e) override;
  void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
  void paint(juce::Graphics& g) override;

  Com* p_com;
  int display_state = 0;  // 0 inside the root page, 1 an external window
};
