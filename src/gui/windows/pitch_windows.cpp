/*
 * Draws the four pitch windows. Each constructor hands Pitch_window a slot and a painter function,
 * and paint runs that painter on the hub's pitch object and the window's own canvas.
 */
#include "gui/windows/pitch_windows.h"

#include <chrono>

#include "display/pitch_analysis.h"
#include "gui/com.h"
#include "processor/PluginProcessor.h"
#include "processor/pitch.h"

namespace {
// The slider plot's time: seconds since the instance was last prepared for playback.
void Paint_slider_now(Pitch& pitch, TCanvas& canvas, juce::Graphics& g, int width, int height) {
  // Without a processor there is no start time to count from, so the plot is left out.
  if (!pitch.processor) return;
  // A steady clock keeps the elapsed time from jumping when the system time is changed.
  const auto since = std::chrono::steady_clock::now() - pitch.processor->time_block;
  Paint_slider(pitch, canvas, g, width, height, std::chrono::duration<double>(since).count());
}
}  // namespace

Pitch_window::Pitch_window(Com* p_com_, int slot_, Painter painter_)
    : Floating_window(p_com_, slot_, window_texts[std::size_t(slot_)].title), painter(painter_) {}

void Pitch_window::paint(juce::Graphics& g) {
  // The background goes first, as the painter draws over it; without a hub or pitch object it is
  // all that shows.
  Paint_background(g);
  if (p_com && p_com->pitch) painter(*p_com->pitch, canvas, g, getWidth(), getHeight());
}

TCanvas_Pitch_Display_Signal::TCanvas_Pitch_Display_Signal(Com* p_com_)
    : Pitch_window(p_com_, Slot_Pitch_Display_Signal, Paint_signal) {}

TCanvas_Pitch_Display_Correlation::TCanvas_Pitch_Display_Correlation(Com* p_com_)
    : Pitch_window(p_com_, Slot_Pitch_Display_Correlation, Paint_correlation) {}

TCanvas_Pitch_Display_FT::TCanvas_Pitch_Display_FT(Com* p_com_) : Pitch_window(p_com_, Slot_Pitch_Display_FT, Paint_Fourier) {}

TCanvas_Pitch_Display_slider_pos::TCanvas_Pitch_Display_slider_pos(Com* p_com_)
    : Pitch_window(p_com_, Slot_Pitch_Display_slider_pos, Paint_slider_now) {}
