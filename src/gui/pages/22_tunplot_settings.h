#pragma once
// Page_QV_22, "1 Tunplot" of the developer display settings: how the pitch view draws its forest, labels
// and lines, and two pointer options. Each control writes one field of the GUI-side pitch view.
#include "gui/page_base.h"

class Tunplot;

class Page_QV_22 : public Page_base {
 public:
  explicit Page_QV_22(Com* p_com);

 private:
  // A slider on an int field (stored truncated) or on coef (stored as it is); its handler stores a
  // value that differs from the field and marks the view for redraw.
  void Slider(juce::Slider* Com::*member, const char* id, double value, const char* tooltip, int Tunplot::*field,
              juce::Rectangle<int> bounds);
  void Coef_slider(juce::Rectangle<int> bounds);
  // A toggle on an int field; `then` runs on the view after every click's store.
  void Toggle(juce::Button* Com::*member, const char* id, bool on, const char* tooltip, int Tunplot::*field,
              void (Tunplot::*then)(), juce::Rectangle<int> bounds);
};
