#pragma once
// The composer's routing grid, "plugins": a click on a cell only records where it fell and asks for a
// repaint; the paint toggles the cell.
#include <cstdint>
#include <vector>

#include "gui/windows/floating_window.h"

class TCanvas_Markov_Draw_plugins : public Floating_window {
 public:
  explicit TCanvas_Markov_Draw_plugins(Com* p_com);
  void mouseDown(const juce::MouseEvent& e) override;
  void paint(juce::Graphics& g) override;

  std::vector<uint32_t> colours;  // the instances' colours, copied at each paint
};
