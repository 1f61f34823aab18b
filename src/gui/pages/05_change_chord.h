#pragma once
// Page_QV_5, "2 Change chord" under "2 Chords": the chord change and how it picks its note and key.
#include "gui/page_base.h"
#include "tuning/tuning.h"

class Page_QV_5 : public Page_base {
 public:
  explicit Page_QV_5(Com* p_com);

 private:
  void Shift_moved();
  void Key_min_chosen();
  void Key_max_chosen();
  void Key_chosen(juce::ComboBox* combo, int Tuning::*end, int Tuning::*other, int side);
};

// A combo's or a slider's handler on the chord change's settings: nothing when the model holds the value
// already, else stored and the changed level raised (page 20's slider too).
void Store_choice(Com& c, juce::ComboBox* combo, int Tuning::*field);
void Store_slider(Com& c, juce::Slider* slider, int Tuning::*field);
