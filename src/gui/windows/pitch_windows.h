#pragma once
// The four pitch-analysis windows: the analysed signal, the difference function, the harmonic
// amplitudes and the slide flute's pitch plot, each painted from the hub's GUI-side detector copy.
#include "display/graphics.h"
#include "gui/windows/floating_window.h"

class TCanvas_Pitch_Display_Signal : public Floating_window {
 public:
  explicit TCanvas_Pitch_Display_Signal(Com* p_com);
  void paint(juce::Graphics& g) override;
  TCanvas canvas;
};

class TCanvas_Pitch_Display_Correlation : public Floating_window {
 public:
  explicit TCanvas_Pitch_Display_Correlation(Com* p_com);
  void paint(juce::Graphics& g) override;
  TCanvas canvas;
};

class TCanvas_Pitch_Display_FT : public Floating_window {
 public:
  explicit TCanvas_Pitch_Display_FT(Com* p_com);
  void paint(juce::Graphics& g) override;
  TCanvas canvas;
};

class TCanvas_Pitch_Display_slider_pos : public Floating_window {
 public:
  explicit TCanvas_Pitch_Display_slider_pos(Com* p_com);
  void paint(juce::Graphics& g) override;
  TCanvas canvas;
};
