#pragma once
// What the four pitch-analysis windows draw, from the GUI-side copy of the detector: the analysed block,
// its difference function with the detected note and a scrolling band of pitch deviations, the harmonic
// amplitudes of one period, and the slide flute's pitch plot over the last 40 seconds. Each paint sets its
// canvas to the given size first. Message thread only; the slider paint alone takes the detector lock, for
// two counters of the audio side.
#include <string>

#include "display/graphics.h"
#include "processor/pitch_curves.h"

// "A5" for key 69: the note's name and key / 12 (rounded down).
std::string Key_label(int key);

void Paint_signal(Pitch& pitch, TCanvas& canvas, juce::Graphics& g, int width, int height);
void Paint_correlation(Pitch& pitch, TCanvas& canvas, juce::Graphics& g, int width, int height);
void Paint_Fourier(Pitch& pitch, TCanvas& canvas, juce::Graphics& g, int width, int height);
// t: seconds since the instance was prepared for playback.
void Paint_slider(Pitch& pitch, TCanvas& canvas, juce::Graphics& g, int width, int height, double t);
