#include "display/draw_calls.h"

#include <juce_graphics/juce_graphics.h>

void Draw_line(TCanvas& c, juce::Graphics& g, double x1, double y1, double x2, double y2, uint32_t colour, int style,
               int width) {
  TLine l;
  l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2, l.colour = colour, l.style = style, l.width = width;
  l.Draw(c, g);
}

void Draw_box(TCanvas& c, juce::Graphics& g, double x1, double y1, double x2, double y2, uint32_t line, uint32_t fill) {
  TPave p;
  p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2, p.line_colour = line, p.fill_colour = fill, p.width = 1;
  p.Draw(c, g);
}

void Draw_text(TCanvas& c, juce::Graphics& g, double x, double y, std::string text, double size, uint32_t colour,
               int align) {
  TLatex t;
  t.x = x, t.y = y, t.text = std::move(text), t.size = size, t.colour = colour, t.align = align;
  t.Draw(c, g);
}

void Draw_disc(const TCanvas& c, juce::Graphics& g, double x, double y, float diameter, uint32_t colour) {
  int px, py;
  if (!Pixel_of(c, x, y, px, py)) return;
  g.setColour(juce::Colour(juce::uint32(colour)));
  g.fillEllipse(float(px) - diameter / 2, float(py) - diameter / 2, diameter, diameter);
}
