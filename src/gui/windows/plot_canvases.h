#pragma once
// The two note views' canvases, inside the root page or in a window of their own.
#include "gui/windows/floating_window.h"

class TCanvas_Tunplot_Dessin : public Plot_canvas {
 public:
  explicit TCanvas_Tunplot_Dessin(Com* p_com) : Plot_canvas(p_com, Slot_Tunplot_Dessin, "Tunplot") {}
};

class TCanvas_Netplot_Dessin : public Plot_canvas {
 public:
  explicit TCanvas_Netplot_Dessin(Com* p_com) : Plot_canvas(p_com, Slot_Netplot_Dessin, "Netplot") {}
};
