#include "gui/canvas_tunplot.h"

#include "display/tunplot.h"
#include "gui/com.h"

TCanvas_Tunplot_Dessin::TCanvas_Tunplot_Dessin(Com* hub, const juce::String& title, juce::Colour background,
                                               int buttons, bool desktop)
    : juce::DocumentWindow(title, background, buttons, desktop), p_com(hub) {
  setComponentID("Tunplot_Dessin");
  setUsingNativeTitleBar(true);
  setResizable(true, true);
  setVisible(true);
}

void TCanvas_Tunplot_Dessin::mouseMove(const juce::MouseEvent& e) {
  if (p_com && p_com->tunplot->Mouse_move(e.position.x, e.position.y)) repaint();
}

void TCanvas_Tunplot_Dessin::mouseExit(const juce::MouseEvent&) {
  if (p_com && p_com->tunplot->Mouse_exit()) repaint();
}

void TCanvas_Tunplot_Dessin::mouseDown(const juce::MouseEvent& e) {
  if (p_com && p_com->tunplot->Mouse_down(e.position.x, e.position.y, e.mods.isRightButtonDown())) repaint();
}

void TCanvas_Tunplot_Dessin::mouseUp(const juce::MouseEvent& e) {
  if (p_com && p_com->tunplot->Mouse_up(e.position.x, e.position.y)) repaint();
}

void TCanvas_Tunplot_Dessin::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) {
  if (p_com && p_com->tunplot->Mouse_wheel(wheel.deltaY)) repaint();
}

void TCanvas_Tunplot_Dessin::paint(juce::Graphics& g) {
  if (!p_com) return;
  Tunplot& view = *p_com->tunplot;
  view.external = display_state;
  view.Dessin(g, getX(), getY(), getWidth(), getHeight());
}
