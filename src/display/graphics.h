#pragma once
// The drawing layer: primitives placed in a world coordinate system of the caller's choosing (y upward)
// and drawn in the pixels of the component being painted (y downward). Records live for one call.
#include <cstdint>
#include <string>
#include <vector>

namespace juce {
class Graphics;
}

// The drawing area: the component's bounds (x, y are not read by the mapping) and its world limits.
struct TCanvas {
  int x = 0, y = 0, width = 0, height = 0;
  double x_min = 0, x_max = 1, y_min = 0, y_max = 1;
};

// World to pixel, truncated toward zero. False when the point cannot be drawn: an empty world range,
// a zero-size canvas, or a value that is not finite or lies too far off the canvas for the rasteriser.
bool Pixel_of(const TCanvas& c, double x, double y, int& px, int& py);
// A world length along x or along y in pixels, with the same refusals.
bool Pixels_x(const TCanvas& c, double length, int& pixels);
bool Pixels_y(const TCanvas& c, double length, int& pixels);

// A straight line; style 1 solid, 2 dashed 4 on 4 off, 3 dashed 10 on 2 off, any other draws nothing.
struct TLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint32_t colour = 0xffffffff;
  int style = 1;
  int width = 1;
  void Draw(TCanvas& c, juce::Graphics& g);
};

// Consecutive points joined by TLine's lines of one colour, style and width (each segment starts its own
// dash pattern), filled as one shape: one rasterisation instead of one per segment or dash. A point that
// cannot be drawn (see Pixel_of) breaks the line: the segments on either side of it are left out.
struct TPolyline {
  std::vector<double> x, y;  // as many of each; extra entries of the longer one are ignored
  uint32_t colour = 0xffffffff;
  int style = 1;
  int width = 1;
  void Draw(TCanvas& c, juce::Graphics& g);
};

// An axis-parallel box given by two opposite corners in any order; colour 0 leaves that part out.
struct TPave {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint32_t line_colour = 0xffffff00;
  uint32_t fill_colour = 0;
  int fill_style = 1;  // kept for the callers that set it; drawing ignores it
  int width = 1;
  void Draw(TCanvas& c, juce::Graphics& g);
};

// One line of UTF-8 text; its box is sized from the byte count, not measured. size is a fraction of
// the canvas width; align 22 centres the box on the anchor, any other value puts its bottom-left there.
struct TLatex {
  double x = 0, y = 0;
  std::string text;
  double size = 0.1;
  uint32_t colour = 0x00000001;
  int align = 11;
  void Draw(TCanvas& c, juce::Graphics& g);
  // The pixel box Draw fills (after the alignment shift); false when the text cannot be drawn.
  bool Box(const TCanvas& c, int& px, int& py, int& bw, int& bh) const;
};

// An ellipse, or an elliptic arc from phi1 to phi2 (radians, counter-clockwise from +x in the world);
// a span of 2 pi is a full ellipse, which alone is filled.
struct TEllipse {
  double x = 0, y = 0, r1 = 0, r2 = 0, phi1 = 0, phi2 = 6.283185307179586;
  uint32_t line_colour = 0;
  int width = 1;
  uint32_t fill_colour = 0;
  void Draw(TCanvas& c, juce::Graphics& g);
};

// Paints the whole context black and the values as a red curve, read as a ring from index start, over
// x_min..x_max and y -1..y_max; the canvas keeps these limits.
void Draw_histo(TCanvas& c, juce::Graphics& g, std::vector<double>& values, double x_min, double x_max,
                double y_max, int start);
