/*
 * Maps world coordinates to canvas pixels and paints lines, curves, boxes, texts, ellipses and
 * ring-buffer graphs with them. Each Draw first converts its points through Pixel_of, which fails
 * on a degenerate canvas or an unusable number; the shape is then skipped, or in a curve just that
 * point. Lines and curves share Add_line, which builds outlines to fill. Draw_histo sets the
 * canvas range before it draws, since the conversion reads it.
 */
#include "display/graphics.h"

#include <algorithm>
#include <cmath>

#include <juce_graphics/juce_graphics.h>

namespace {

// Beyond this many pixels the toolkit's fixed-point edge tables overflow; well inside the int range.
constexpr double kPixelLimit = 4194304.0;
constexpr double kTwoPi = 6.283185307179586;

// Converting a NaN or an out-of-range double to int is undefined, so the test precedes the cast.
// On failure `out` keeps its old value. Truncation sends -0.7 to 0, as it does 0.7.
bool To_int(double v, int& out) {
  if (!std::isfinite(v) || std::fabs(v) >= kPixelLimit) return false;
  out = int(v);  // truncation toward zero
  return true;
}

// The spans are divisors in the conversions, so zero is refused. A negative span passes and
// mirrors the axis.
bool Drawable(const TCanvas& c) {
  const double dx = c.x_max - c.x_min, dy = c.y_max - c.y_min;
  return c.width > 0 && c.height > 0 && std::isfinite(dx) && std::isfinite(dy) && dx != 0 && dy != 0;
}

juce::Colour Colour_of(uint32_t argb) { return juce::Colour(juce::uint32(argb)); }

// Texts are UTF-8; one that is not (a name read from an older list file) is shown byte for byte as
// Latin-1 rather than handed to the toolkit as invalid UTF-8.
juce::String Text_of(const std::string& text) {
  if (juce::CharPointer_UTF8::isValidString(text.c_str(), int(text.size())))
    return juce::String::fromUTF8(text.c_str(), int(text.size()));
  juce::String latin;
  // The loop variable is unsigned so that bytes above 127 become code points 128 to 255, not
  // negative values.
  for (unsigned char ch : text) latin += juce::String::charToString(juce::juce_wchar(ch));
  return latin;
}

// A line between two pixels added to `shape` as the quadrilaterals the toolkit fills for a drawn line:
// the whole line when solid, each dash when dashed (the pattern starts at the first pixel), nothing for
// an unknown style or a dashed line shorter than a tenth of a pixel.
void Add_line(juce::Path& shape, int ax, int ay, int bx, int by, int style, int width) {
  if (style == 1) {
    shape.addLineSegment({float(ax), float(ay), float(bx), float(by)}, float(width));
    return;
  }
  if (style != 2 && style != 3) return;
  const float dash[2] = {style == 2 ? 4.0f : 10.0f, style == 2 ? 4.0f : 2.0f};
  const double dx = bx - ax, dy = by - ay, length = std::sqrt(dx * dx + dy * dy);
  if (length < 0.1) return;
  double t0 = 0;
  // Even k is a dash, odd k a gap, with t running from 0 to 1 along the line. Style 2 over 10
  // pixels gives dashes at 0..4 and 8..10, the last cut at the line's end.
  for (int k = 0; t0 < 1; ++k) {
    const double t1 = t0 + dash[k % 2] / length;
    if (k % 2 == 0) {
      const double t = std::min(t1, 1.0);
      shape.addLineSegment({float(ax + t0 * dx), float(ay + t0 * dy), float(ax + t * dx), float(ay + t * dy)},
                           float(width));
    }
    t0 = t1;
  }
}

}  // namespace

// World y grows upward and pixel y downward, hence the subtraction from the height. With y from 0
// to 4 on 100 pixels, y = 1 lands on pixel 75. Points outside the canvas still succeed.
bool Pixel_of(const TCanvas& c, double x, double y, int& px, int& py) {
  if (!Drawable(c)) return false;
  return To_int((x - c.x_min) / (c.x_max - c.x_min) * c.width, px) &&
         To_int(c.height - (y - c.y_min) / (c.y_max - c.y_min) * c.height, py);
}

// A length has no origin to subtract, and it takes the sign of the span.
bool Pixels_x(const TCanvas& c, double length, int& pixels) {
  return Drawable(c) && To_int(length / (c.x_max - c.x_min) * c.width, pixels);
}

bool Pixels_y(const TCanvas& c, double length, int& pixels) {
  return Drawable(c) && To_int(length / (c.y_max - c.y_min) * c.height, pixels);
}

void TLine::Draw(TCanvas& c, juce::Graphics& g) {
  int ax, ay, bx, by;
  if (!Pixel_of(c, x1, y1, ax, ay) || !Pixel_of(c, x2, y2, bx, by)) return;
  g.setColour(Colour_of(colour));
  juce::Path shape;
  Add_line(shape, ax, ay, bx, by, style, width);
  g.fillPath(shape);
}

void TPolyline::Draw(TCanvas& c, juce::Graphics& g) {
  // Surplus values in the longer of the two vectors are ignored.
  const std::size_t n = std::min(x.size(), y.size());
  juce::Path shape;
  bool have_previous = false;
  int ax = 0, ay = 0;
  for (std::size_t i = 0; i < n; ++i) {
    int bx, by;
    if (!Pixel_of(c, x[i], y[i], bx, by)) {
      // An unusable point breaks the curve: no segment joins its neighbours across the gap.
      have_previous = false;
      continue;
    }
    // The dash pattern restarts at each point, so style 3 segments shorter than 10 pixels are
    // drawn whole.
    if (have_previous) Add_line(shape, ax, ay, bx, by, style, width);
    ax = bx, ay = by, have_previous = true;
  }
  if (shape.isEmpty()) return;
  g.setColour(Colour_of(colour));
  g.fillPath(shape);
}

void TPave::Draw(TCanvas& c, juce::Graphics& g) {
  int ax, ay, bx, by;
  if (!Pixel_of(c, x1, y1, ax, ay) || !Pixel_of(c, x2, y2, bx, by)) return;
  // The corners may come in any order; the box is filled before its outline so that the outline
  // stays visible.
  const juce::Rectangle<int> box(std::min(ax, bx), std::min(ay, by), std::abs(bx - ax), std::abs(by - ay));
  if (fill_colour != 0) {
    g.setColour(Colour_of(fill_colour));
    g.fillRect(box);
  }
  if (line_colour != 0) {
    g.setColour(Colour_of(line_colour));
    g.drawRect(box.toFloat(), float(width));
  }
}

// Gives the top left corner and size in pixels. The size is a fraction of the canvas, and the
// width counts bytes: 5 bytes at 0.04 on 500 pixels make 100. Alignment 22 centres the box on the
// point; any other value puts its bottom left corner there.
bool TLatex::Box(const TCanvas& c, int& px, int& py, int& bw, int& bh) const {
  if (!Pixel_of(c, x, y, px, py) || !To_int(double(text.size()) * c.width * size, bw) ||
      !To_int(c.height * size, bh))
    return false;
  if (align == 22) {
    px -= bw / 2;
    py -= bh / 2;
  } else {
    py -= bh;
  }
  return true;
}

void TLatex::Draw(TCanvas& c, juce::Graphics& g) {
  int px, py, bw, bh;
  if (!Box(c, px, py, bw, bh)) return;
  const double font_height = c.width * size;
  const auto just = align == 22 ? juce::Justification::centred : juce::Justification::bottomLeft;
  g.setColour(Colour_of(colour));
  g.setFont(g.getCurrentFont().withHeight(float(font_height)));
  // The final true shortens a text too wide for its box with an ellipsis.
  g.drawText(Text_of(text),
             juce::Rectangle<float>(float(px), float(py), float(bw), float(bh)), just, true);
}

void TEllipse::Draw(TCanvas& c, juce::Graphics& g) {
  int cx, cy, rx, ry;
  if (!Pixel_of(c, x, y, cx, cy) || !Pixels_x(c, r1, rx) || !Pixels_y(c, r2, ry)) return;
  if (!std::isfinite(phi1) || !std::isfinite(phi2)) return;
  const float left = float(cx - rx), top = float(cy - ry), w = float(2 * rx), h = float(2 * ry);
  // A sweep within 0.001 radian of a full turn is drawn as a closed ellipse. Shorter ones are only
  // stroked, and their fill colour is ignored.
  if (std::fabs(phi2 - phi1) + 0.001 >= kTwoPi) {
    if (fill_colour != 0) {
      g.setColour(Colour_of(fill_colour));
      g.fillEllipse(left, top, w, h);
    }
    if (line_colour != 0) {
      g.setColour(Colour_of(line_colour));
      g.drawEllipse(left, top, w, h, float(width));
    }
    return;
  }
  if (line_colour == 0) return;
  juce::Path arc;
  // The toolkit measures angles clockwise from the top, while phi runs anticlockwise from the
  // right: phi 0 becomes a quarter turn, and a quarter turn becomes 0.
  arc.addCentredArc(left + float(rx), top + float(ry), float(rx), float(ry), 0.0f,
                    float(juce::MathConstants<double>::halfPi - phi1),
                    float(juce::MathConstants<double>::halfPi - phi2), true);
  g.setColour(Colour_of(line_colour));
  g.strokePath(arc, juce::PathStrokeType(float(width), juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
               juce::AffineTransform());
}

// The background and the canvas range are set even when there are too few values for a curve, and
// the range remains for later drawing on this canvas.
void Draw_histo(TCanvas& c, juce::Graphics& g, std::vector<double>& values, double x_min, double x_max,
                double y_max, int start) {
  g.fillAll(juce::Colour(0xff000000));
  c.x_min = x_min;
  c.x_max = x_max;
  c.y_min = -1;
  c.y_max = y_max;
  const int n = int(values.size());
  if (n < 2) return;
  // A negative start would index before the ring; read it modulo n like any other.
  const int s = ((start % n) + n) % n;
  TPolyline curve;
  curve.colour = 0xffff0000;
  curve.style = 3;
  curve.width = 3;
  curve.x.resize(std::size_t(n));
  curve.y.resize(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    curve.x[std::size_t(i)] = x_min + double(i) / n * (x_max - x_min);
    // Reads the ring from s and wraps at its end: with n = 4 and start = -1, s is 3 and the order
    // is 3, 0, 1, 2.
    curve.y[std::size_t(i)] = values[size_t((s + i) % n)];
  }
  curve.Draw(c, g);
}
