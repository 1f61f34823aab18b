#include "display/graphics.h"

#include <cmath>

#include <juce_graphics/juce_graphics.h>

namespace {

// Beyond this many pixels the toolkit's fixed-point edge tables overflow; well inside the int range.
constexpr double kPixelLimit = 4194304.0;
constexpr double kTwoPi = 6.283185307179586;

bool To_int(double v, int& out) {
  if (!std::isfinite(v) || std::fabs(v) >= kPixelLimit) return false;
  out = int(v);  // truncation toward zero
  return true;
}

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
  for (unsigned char ch : text) latin += juce::String::charToString(juce::juce_wchar(ch));
  return latin;
}

}  // namespace

bool Pixel_of(const TCanvas& c, double x, double y, int& px, int& py) {
  if (!Drawable(c)) return false;
  return To_int((x - c.x_min) / (c.x_max - c.x_min) * c.width, px) &&
         To_int(c.height - (y - c.y_min) / (c.y_max - c.y_min) * c.height, py);
}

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
  if (style == 1) {
    g.drawLine(float(ax), float(ay), float(bx), float(by), float(width));
    return;
  }
  if (style != 2 && style != 3) return;
  const float dash[2] = {style == 2 ? 4.0f : 10.0f, style == 2 ? 4.0f : 2.0f};
  const double dx = bx - ax, dy = by - ay, length = std::sqrt(dx * dx + dy * dy);
  if (length < 0.1) return;
  double t0 = 0;
  for (int k = 0; t0 < 1; ++k) {
    const double t1 = t0 + dash[k % 2] / length;
    if (k % 2 == 0) {
      const double t = std::min(t1, 1.0);
      const float sx = float(ax + t0 * dx), sy = float(ay + t0 * dy);
      const float ex = float(ax + t * dx), ey = float(ay + t * dy);
      if (width == 1)
        g.drawLine(sx, sy, ex, ey);
      else
        g.drawLine(sx, sy, ex, ey, float(width));
    }
    t0 = t1;
  }
}

void TPave::Draw(TCanvas& c, juce::Graphics& g) {
  int ax, ay, bx, by;
  if (!Pixel_of(c, x1, y1, ax, ay) || !Pixel_of(c, x2, y2, bx, by)) return;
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
  g.drawText(Text_of(text),
             juce::Rectangle<float>(float(px), float(py), float(bw), float(bh)), just, true);
}

void TEllipse::Draw(TCanvas& c, juce::Graphics& g) {
  int cx, cy, rx, ry;
  if (!Pixel_of(c, x, y, cx, cy) || !Pixels_x(c, r1, rx) || !Pixels_y(c, r2, ry)) return;
  if (!std::isfinite(phi1) || !std::isfinite(phi2)) return;
  const float left = float(cx - rx), top = float(cy - ry), w = float(2 * rx), h = float(2 * ry);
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
  arc.addCentredArc(left + float(rx), top + float(ry), float(rx), float(ry), 0.0f,
                    float(juce::MathConstants<double>::halfPi - phi1),
                    float(juce::MathConstants<double>::halfPi - phi2), true);
  g.setColour(Colour_of(line_colour));
  g.strokePath(arc, juce::PathStrokeType(float(width), juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
               juce::AffineTransform());
}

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
  TLine line;
  line.colour = 0xffff0000;
  line.style = 3;
  line.width = 3;
  for (int i = 0; i + 1 < n; ++i) {
    line.x1 = x_min + double(i) / n * (x_max - x_min);
    line.y1 = values[size_t((s + i) % n)];
    line.x2 = x_min + double(i + 1) / n * (x_max - x_min);
    line.y2 = values[size_t((s + i + 1) % n)];
    line.Draw(c, g);
  }
}
