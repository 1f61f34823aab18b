/*
 * Declares a page whose handlers are lambdas set in the constructor, so the private methods are
 * builders for repeated controls and not event handlers.
 */
#pragma once
// Page_QV_8, "5 Edit" under "1 Temperaments": editing a fixed temperament.
#include "gui/page_base.h"

class Page_QV_8 : public Page_base {
 public:
  explicit Page_QV_8(Com* p_com);

 private:
  juce::TextButton* Button(const char* id, const char* text, const char* tooltip, int x, int w,
                           bool (Tuning::*operation)(), juce::Button* Com::*member = nullptr);
  void Exponent_slider(juce::Slider* Com::*member, const char* id, const char* caption, int Tuning::*setting, int x,
                       int caption_w);
};
