#include "gui/windows/pitch_windows.h"

#include <chrono>

#include "display/pitch_analysis.h"
#include "gui/com.h"
#include "processor/PluginProcessor.h"
#include "processor/pitch.h"

TCanvas_Pitch_Display_Signal::TCanvas_Pitch_Display_Signal(Com* p_com_)
    : Floating_window(p_com_, Slot_Pitch_Display_Signal, window_texts[Slot_Pitch_Display_Signal].title) {}

void TCanvas_Pitch_Display_Signal::paint(juce::Graphics& g) {
  Paint_background(g);
  if (p_com && p_com->pitch) Paint_signal(*p_com->pitch, canvas, g, getWidth(), getHeight());
}

TCanvas_Pitch_Display_Correlation::TCanvas_Pitch_Display_Correlation(Com* p_com_)
    : Floating_window(p_com_, Slot_Pitch_Display_Correlation, window_texts[Slot_Pitch_Display_Correlation].title) {}

void TCanvas_Pitch_Display_Correlation::paint(juce::Graphics& g) {
  Paint_background(g);
  if (p_com && p_com->pitch) Paint_correlation(*p_com->pitch, canvas, g, getWidth(), getHeight());
}

TCanvas_Pitch_Display_FT::TCanvas_Pitch_Display_FT(Com* p_com_)
    : Floating_window(p_com_, Slot_Pitch_Display_FT, window_texts[Slot_Pitch_Display_FT].title) {}

void TCanvas_Pitch_Display_FT::paint(juce::Graphics& g) {
  Paint_background(g);
  if (p_com && p_com->pitch) Paint_Fourier(*p_com->pitch, canvas, g, getWidth(), getHeight());
}

TCanvas_Pitch_Display_slider_pos::TCanvas_Pitch_Display_slider_pos(Com* p_com_)
    : Floating_window(p_com_, Slot_Pitch_Display_slider_pos, window_texts[Slot_Pitch_Display_slider_pos].title) {}

void TCanvas_Pitch_Display_slider_pos::paint(juce::Graphics& g) {
  Paint_background(g);
  Pitch* pitch = p_com ? p_com->pitch : nullptr;
  if (!pitch || !pitch->processor) return;
  const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - pitch->processor->time_block).count();
  Paint_slider(*pitch, canvas, g, getWidth(), getHeight(), t);
}
