#pragma once
// What the two views' windows share: a document window, inside the root page or on the desktop, whose
// mouse callbacks hand the pointer to its view (which stores it for the next paint and says whether to
// repaint). Each window paints its own view. Message thread only.
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/com.h"
#include "gui/windows/floating_window.h"

// A plot canvas of the floating windows (its geometry slot, its three states, its close button).
template <class View>
class TCanvas_view : public Plot_canvas {
 public:
  TCanvas_view(Com* hub, View* Com::*view, int slot, const juce::String& title, juce::Colour background, int buttons,
               bool desktop)
      : Plot_canvas(hub, slot, title, background, buttons, desktop), member(view) {}

  void mouseMove(const juce::MouseEvent& e) override {
    if (p_com && View_of().Mouse_move(e.position.x, e.position.y)) repaint();
  }
  void mouseExit(const juce::MouseEvent&) override {
    if (p_com && View_of().Mouse_exit()) repaint();
  }
  void mouseDown(const juce::MouseEvent& e) override {
    if (p_com && View_of().Mouse_down(e.position.x, e.position.y, e.mods.isRightButtonDown())) repaint();
  }
  void mouseUp(const juce::MouseEvent& e) override {
    if (p_com && View_of().Mouse_up(e.position.x, e.position.y)) repaint();
  }
  void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override {
    if (p_com && View_of().Mouse_wheel(wheel.deltaY)) repaint();
  }

 protected:
  View& View_of() { return *(p_com->*member); }

 private:
  View* Com::*member;
};
