#pragma once
// The four pitch-analysis windows: the analysed signal, the difference function, the harmonic
// amplitudes and the slide flute's pitch plot, each painted from the hub's GUI-side detector copy.
#include "display/graphics.h"
#include "gui/windows/floating_window.h"

class Pitch;

class Pitch_window : public Floating_window {
 public:
  using Painter = void (*)(Pitch& pitch, TCanvas& canvas, juce::Graphics& g, int width, int height);
  Pitch_window(Com* p_com, int slot, Painter painter);
  void paint(juce::Graphics& g) override;
  TCanvas canvas;  // as the last paint left it

 private:
  Painter painter;
};

class TCanvas_Pitch_Display_Signal : public Pitch_window {
 public:
  explicit TCanvas_Pitch_Display_Signal(Com* p_com);
};

class TCanvas_Pitch_Display_Correlation : public Pitch_window {
 public:
  explicit TCanvas_Pitch_Display_Correlation(Com* p_com);
};

class TCanvas_Pitch_Display_FT : public Pitch_window {
 public:
  explicit TCanvas_Pitch_Display_FT(Com* p_com);
};

class TCanvas_Pitch_Display_slider_pos : public Pitch_window {
 public:
  explicit TCanvas_Pitch_Display_slider_pos(Com* p_com);
};
