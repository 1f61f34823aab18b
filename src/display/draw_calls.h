#pragma once
// One-call forms of the drawing layer's records, for the analysis windows and the routing grid, which
// draw many primitives that differ only in their numbers.
#include <cstdint>
#include <string>

#include "display/graphics.h"

void Draw_line(TCanvas& c, juce::Graphics& g, double x1, double y1, double x2, double y2, uint32_t colour, int style,
               int width);
// Outline and fill (0: none), width 1.
void Draw_box(TCanvas& c, juce::Graphics& g, double x1, double y1, double x2, double y2, uint32_t line, uint32_t fill);
void Draw_text(TCanvas& c, juce::Graphics& g, double x, double y, std::string text, double size, uint32_t colour,
               int align);
// A filled circle of `diameter` pixels centred on the pixel of a world point.
void Draw_disc(const TCanvas& c, juce::Graphics& g, double x, double y, float diameter, uint32_t colour);
