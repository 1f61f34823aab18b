#pragma once
// The two note views' canvases, inside the root page or in a window of their own.
#include "gui/windows/floating_window.h"

class TCanvas_Tunplot_Dessin : public Plot_canvas {
 public:
  TCanvas_Tunplot_Dessin(Com* p_com, bool on_desktop) : Plot_canvas(p_com, Slot_Tunplot_Dessin, "Tunplot", on_desktop) {}
};

class TCanvas_Netplot_Dessin : public Plot_canvas {
 public:
  TCanvas_Netplot_Dessin(Com* p_com, bool on_desktop) : Plot_canvas(p_com, Slot_Netplot_Dessin, "Netplot", on_desktop) {}
};
