/*
 * Fills a drawing record from plain arguments and draws it at once, or paints circles directly in
 * pixels. Disc_batch delays its circles: Add gathers them in one path and marks the pixels they
 * may touch, and Flush paints the path and starts a new run. Until Flush runs, the gathered
 * circles are not on screen, so other drawing done in between ends up beneath them.
 */
#include "display/draw_calls.h"

#include <algorithm>
#include <cmath>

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

void Disc_batch::Add(const TCanvas& c, juce::Graphics& g, double x, double y, float d, uint32_t argb) {
  // A size the pixel box cannot hold goes alone, as Draw_disc draws it.
  if (!(d > 0 && d < 4096)) {
    Flush(g);
    Draw_disc(c, g, x, y, d, argb);
    return;
  }
  int px, py;
  if (!Pixel_of(c, x, y, px, py)) return;
  // With px 10 and d 3 the circle spans 8.5 to 11.5, so columns 8 to 11 are tested and marked.
  const float left = float(px) - d / 2, top = float(py) - d / 2;
  // The marks are indexed by canvas width, so a resized canvas needs a new array. The waiting run
  // is painted first, and 0 means unmarked, hence run numbers start at 1.
  if (owner_width != c.width || owner_height != c.height) {
    Flush(g);
    owner.assign(std::size_t(c.width) * std::size_t(c.height), 0);
    owner_width = c.width, owner_height = c.height, run_number = 1;
  }
  // The pixels the toolkit may touch for this circle, clipped to the canvas.
  const int x0 = std::max(0, int(std::floor(left))), x1 = std::min(c.width, int(std::ceil(left + d)));
  const int y0 = std::max(0, int(std::floor(top))), y1 = std::min(c.height, int(std::ceil(top + d)));
  bool overlaps = false;
  for (int j = y0; j < y1 && !overlaps; ++j)
    for (int i = x0; i < x1; ++i)
      if (owner[std::size_t(j) * std::size_t(c.width) + std::size_t(i)] == run_number) {
        overlaps = true;
        break;
      }
  // This must come before the marking below: Flush paints with the old colour and advances
  // run_number, and the new circle has to be marked with the new number.
  if (overlaps || argb != colour || d != diameter) Flush(g);
  colour = argb, diameter = d;
  for (int j = y0; j < y1; ++j)
    std::fill_n(owner.begin() + std::ptrdiff_t(std::size_t(j) * std::size_t(c.width) + std::size_t(x0)),
                std::max(0, x1 - x0), run_number);
  run.addEllipse(left, top, d, d);
}

void Disc_batch::Flush(juce::Graphics& g) {
  if (!run.isEmpty()) {
    g.setColour(juce::Colour(juce::uint32(colour)));
    g.fillPath(run);
    run.clear();
  }
  // A new run number leaves the previous runs' marks behind; after 255 runs the marks are cleared.
  if (++run_number == 0) {
    std::fill(owner.begin(), owner.end(), uint8_t(0));
    run_number = 1;
  }
}
