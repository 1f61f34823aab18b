#include "gui/canvas_netplot.h"

#include "display/netplot.h"
#include "gui/com.h"

TCanvas_Netplot_Dessin::TCanvas_Netplot_Dessin(Com* hub, const juce::String& title, juce::Colour background,
                                               int buttons, bool desktop)
    : juce::DocumentWindow(title, background, buttons, desktop), p_com(hub) {
  setComponentID("Netplot_Dessin");
  setUsingNativeTitleBar(true);
  setResizable(true, true);
  setVisible(true);
}

void TCanvas_Netplot_Dessin::mouseMove(const juce::MouseEvent& e) {
  if (p_com && p_com->netplot->Mouse_move(e.position.x, e.position.y)) repaint();
}

void TCanvas_Netplot_Dessin::mouseExit(const juce::MouseEvent&) {
  if (p_com && p_com->netplot->Mouse_exit()) repaint();
}

void TCanvas_Netplot_Dessin::mouseDown(const juce::MouseEvent& e) {
  if (p_com && p_com->netplot->Mouse_down(e.position.x, e.position.y, e.mods.isRightButtonDown())) repaint();
}

void TCanvas_Netplot_Dessin::mouseUp(const juce::MouseEvent& e) {
  if (p_com && p_com->netplot->Mouse_up(e.position.x, e.position.y)) repaint();
}

void TCanvas_Netplot_Dessin::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) {
  if (p_com && p_com->netplot->Mouse_wheel(wheel.deltaY)) repaint();
}

void TCanvas_Netplot_Dessin::paint(juce::Graphics& g) {
  if (!p_com) return;
  Netplot& view = *p_com->netplot;
  view.canvas.x = getX(), view.canvas.y = getY();
  view.canvas.width = getWidth(), view.canvas.height = getHeight();
  view.external = display_state;
  view.Dessin(g);
}
