#pragma once
// One-call forms of the drawing layer's records, for the analysis windows and the routing grid, which
// draw many primitives that differ only in their numbers.
#include <cstdint>
#include <string>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "display/graphics.h"

void Draw_line(TCanvas& c, juce::Graphics& g, double x1, double y1, double x2, double y2, uint32_t colour, int style,
               int width);
// Outline and fill (0: none), width 1.
void Draw_box(TCanvas& c, juce::Graphics& g, double x1, double y1, double x2, double y2, uint32_t line, uint32_t fill);
void Draw_text(TCanvas& c, juce::Graphics& g, double x, double y, std::string text, double size, uint32_t colour,
               int align);
// A filled circle of `diameter` pixels centred on the pixel of a world point.
void Draw_disc(const TCanvas& c, juce::Graphics& g, double x, double y, float diameter, uint32_t colour);

// Circles drawn as Draw_disc draws them and in the same order, but each run of circles of one colour and
// diameter whose pixel boxes share no pixel is filled as one shape: one rasterisation per run instead of
// one per circle, and the same pixels, since no pixel is blended twice within a run. A circle that would
// overlap the run, or changes colour or diameter, starts the next one. Flush after the last Add.
struct Disc_batch {
  void Add(const TCanvas& c, juce::Graphics& g, double x, double y, float diameter, uint32_t colour);
  void Flush(juce::Graphics& g);

  juce::Path run;
  uint32_t colour = 0;
  float diameter = 0;
  // One byte per canvas pixel: the run's number where one of its circles' boxes covers the pixel.
  std::vector<uint8_t> owner;
  int owner_width = 0, owner_height = 0;
  uint8_t run_number = 1;
};
