#include "gui/pages/00_root.h"

#include "gui/canvas_tunplot.h"

Page_QV_0::Page_QV_0(Com* p_com_) : Page_base(p_com_, 0, "Page_QV_0") {
  // The pitch view, shown inside the root page (off the desktop from the start).
  Make<TCanvas_Tunplot_Dessin>(&Com::Tunplot_Dessin, "Tunplot_Dessin", p_com, "Tunplot", juce::Colours::lightgrey,
                               juce::DocumentWindow::allButtons, false);
  Trace_end();
}

void Page_QV_0::resized() {
  if (tabs) tabs->setBounds(getLocalBounds());
  if (p_com->Tunplot_Dessin) p_com->Tunplot_Dessin->setBounds(12, 60, 500, 400);
}
