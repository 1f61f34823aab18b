/*
 * Hands clicks and paints of the routing grid to the hub's markov, doing nothing while either
 * pointer is null; click positions and the painted size are both in this component's own
 * coordinates.
 */
#include "gui/windows/plugins_window.h"

#include "composer/markov.h"
#include "display/routing_grid.h"
#include "gui/com.h"

TCanvas_Markov_Draw_plugins::TCanvas_Markov_Draw_plugins(Com* p_com_)
    : Floating_window(p_com_, Slot_Markov_Draw_plugins, window_texts[Slot_Markov_Draw_plugins].title) {
  colours.reserve(16);
}

void TCanvas_Markov_Draw_plugins::mouseDown(const juce::MouseEvent& e) {
  if (!p_com || !p_com->markov) return;
  p_com->markov->Record_click(e.position.x, e.position.y);
  repaint();
}

void TCanvas_Markov_Draw_plugins::paint(juce::Graphics& g) {
  if (p_com && p_com->markov) Paint_grid(*p_com->markov, g, getWidth(), getHeight(), colours);
}
