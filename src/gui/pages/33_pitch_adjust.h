#pragma once
// Page_QV_33, "3 Pitch adjust" under "7 Effects": the pitch and key adjustments towards the standard
// diapason, called once by their buttons, and their recurrent switches and periods.
#include "gui/page_base.h"

class Tuning;

class Page_QV_33 : public Page_base {
 public:
  explicit Page_QV_33(Com* p_com);

 private:
  template <class F>
  void Number_field(juce::TextEditor* Com::*member, const char* id, const char* text, const char* tooltip,
                    F Tuning::*field, int x, int y, const char* caption, int caption_width);
  void Switch(juce::Button* Com::*member, const char* id, const char* tooltip, int Tuning::*field, int y,
              const char* caption, int caption_width);
};
