// The drawing layer, drawn into images: the world-to-pixel mapping, the dash patterns, the text box,
// full ellipses against arcs, the ring curve, polylines and batched discs against their one-by-one
// forms, and the primitives that must draw nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <juce_gui_basics/juce_gui_basics.h>

#include "display/draw_calls.h"
#include "display/graphics.h"

namespace {

// Neither value can be placed on a canvas. The tests feed them in as coordinates, sizes, radii and
// angles to check that such input is refused and not drawn.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Sets the pixel size and the world range and leaves the other fields at their defaults. Most
// tests choose ranges with a round number of pixels per unit, so expected pixels can be worked out
// by hand: 500 pixels for -2..3 is 100 per unit.
TCanvas Canvas(int w, int h, double x0, double x1, double y0, double y1) {
  TCanvas c;
  c.width = w;
  c.height = h;
  c.x_min = x0;
  c.x_max = x1;
  c.y_min = y0;
  c.y_max = y1;
  return c;
}

// Filled with opaque black, not left transparent, because Same compares alpha too. The temporary
// Graphics is gone before the image is returned.
juce::Image Black(int w, int h) {
  juce::Image image(juce::Image::ARGB, w, h, true);
  juce::Graphics(image).fillAll(juce::Colours::black);
  return image;
}

// The three channels add up to at most 765, so a threshold of 60 also counts faint antialiased
// edges and pure colours such as blue.
bool Lit(const juce::Image& image, int x, int y) {
  const juce::Colour c = image.getPixelAt(x, y);
  return c.getRed() + c.getGreen() + c.getBlue() > 60;
}

// An exact comparison, alpha included, with no tolerance. It loops over the size of a, so both
// images must have the same size.
bool Same(const juce::Image& a, const juce::Image& b) {
  for (int y = 0; y < a.getHeight(); ++y)
    for (int x = 0; x < a.getWidth(); ++x)
      if (a.getPixelAt(x, y) != b.getPixelAt(x, y)) return false;
  return true;
}

// The runs of lit columns along one row, as [first, last] pairs.
std::vector<std::pair<int, int>> Runs(const juce::Image& image, int row) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < image.getWidth(); ++x) {
    if (!Lit(image, x, row)) continue;
    // A column next to the last run extends it; a gap of even one dark column starts a new run.
    if (!runs.empty() && runs.back().second == x - 1)
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  return runs;
}

// Here 100 pixels make one world unit on both axes, and world y grows upward while pixel y grows
// downward, so the lower left corner (-2, 1) lands on pixel (0, 400).
TEST(Graphics, CornersMapToTheCanvasEdgesAndUndrawablePointsAreRefused) {
  const TCanvas c = Canvas(500, 400, -2, 3, 1, 5);
  int px, py;
  ASSERT_TRUE(Pixel_of(c, -2, 1, px, py));
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 400);
  ASSERT_TRUE(Pixel_of(c, 3, 5, px, py));
  EXPECT_EQ(px, 500);
  EXPECT_EQ(py, 0);
  // Truncation toward zero on both sides of the origin.
  ASSERT_TRUE(Pixel_of(c, -2.0 - 0.019, 1, px, py));
  // x is 2.019 units left of zero, which is -1.9 pixels from the left edge; rounding down would
  // give -2 instead.
  EXPECT_EQ(px, -1);

  struct Case { const char* what; TCanvas canvas; double x, y; };
  const Case refused[] = {
      {"NaN x", c, kNaN, 2},
      {"infinite y", c, 0, kInf},
      {"beyond the int range", c, 1e12, 2},
      {"empty x range", Canvas(500, 400, 1, 1, 0, 1), 1, 0.5},
      {"empty y range", Canvas(500, 400, 0, 1, 2, 2), 0.5, 2},
      {"NaN range", Canvas(500, 400, 0, kNaN, 0, 1), 0.5, 0.5},
      {"zero width", Canvas(0, 400, 0, 1, 0, 1), 0.5, 0.5},
      {"zero height", Canvas(500, 0, 0, 1, 0, 1), 0.5, 0.5},
  };
  // Only the return value is checked: px and py mean nothing after a refusal.
  for (const Case& k : refused) EXPECT_FALSE(Pixel_of(k.canvas, k.x, k.y, px, py)) << k.what;
  int n;
  EXPECT_FALSE(Pixels_x(c, kNaN, n));
  EXPECT_TRUE(Pixels_y(c, 2, n));
  // Pixels_y converts a length, not a position: 2 units at 100 pixels each are 200, whereas the
  // point y = 2 would sit at row 300.
  EXPECT_EQ(n, 200);
}

// The runs give the patterns in pixels: style 1 is solid, style 2 is 4 on and 4 off, style 3 is 10
// on and 2 off, and style 4 is unknown and draws nothing. The last dash is cut at the line's end,
// so style 3 over 20 pixels ends with 12..19.
TEST(Graphics, DashedLinesFollowTheirPatternFromTheStartPoint) {
  struct Case { int style; std::vector<std::pair<int, int>> runs; };
  const Case cases[] = {
      {1, {{0, 19}}},
      {2, {{0, 3}, {8, 11}, {16, 19}}},
      {3, {{0, 9}, {12, 19}}},
      {4, {}},
  };
  TCanvas c = Canvas(40, 10, 0, 40, 0, 10);
  for (const Case& k : cases) {
    juce::Image image = Black(40, 10);
    juce::Graphics g(image);
    TLine line;
    line.x1 = 0, line.y1 = 4.5, line.x2 = 20, line.y2 = 4.5;  // pixel row 5, drawn over rows 4-5
    line.colour = 0xffffffff;
    line.style = k.style;
    line.width = 1;
    line.Draw(c, g);
    EXPECT_EQ(Runs(image, 5), k.runs) << "style " << k.style;
  }
  // Both ends on one pixel: a dashed line draws nothing.
  juce::Image image = Black(40, 10);
  juce::Graphics g(image);
  TLine dot;
  // 3.2 and 3.7 both truncate to pixel 3, so the line has no length to lay dashes along.
  dot.x1 = 3.2, dot.x2 = 3.7, dot.y1 = dot.y2 = 5;
  dot.style = 3;
  dot.Draw(c, g);
  EXPECT_TRUE(Same(image, Black(40, 10)));
}

// With style 3 and points at 0, 20 and 40, the first segment lights 0..9 and 12..19 and the second
// starts again with 20..29 and 32..39. The touching runs merge into 12..29, which is how the
// restart shows.
TEST(Graphics, PolylineSegmentsEachStartTheirDashesAndAnUndrawablePointBreaksTheLine) {
  // Pixel row 5 of an 80 x 10 canvas; x in pixels. A break leaves out both segments at the bad point.
  const double beyond = 4194304.0 + 10;  // pixels past the rasteriser's limit
  struct Case { const char* what; int style; std::vector<double> x, y; std::vector<std::pair<int, int>> runs; };
  const Case cases[] = {
      {"solid", 1, {0, 20, 40}, {4.5, 4.5, 4.5}, {{0, 39}}},
      {"dashes restart at each point", 3, {0, 20, 40}, {4.5, 4.5, 4.5}, {{0, 9}, {12, 29}, {32, 39}}},
      {"NaN y", 1, {0, 20, 30, 40, 60}, {4.5, 4.5, kNaN, 4.5, 4.5}, {{0, 19}, {40, 59}}},
      {"infinite x", 1, {0, 20, kInf, 40, 60}, {4.5, 4.5, 4.5, 4.5, 4.5}, {{0, 19}, {40, 59}}},
      {"beyond the pixel limit", 1, {0, 20, beyond, 40, 60}, {4.5, 4.5, 4.5, 4.5, 4.5}, {{0, 19}, {40, 59}}},
      {"bad first point", 2, {kNaN, 20, 36}, {4.5, 4.5, 4.5}, {{20, 23}, {28, 31}}},
      {"one point", 1, {20}, {4.5}, {}},
      {"unknown style", 4, {0, 20, 40}, {4.5, 4.5, 4.5}, {}},
  };
  TCanvas c = Canvas(80, 10, 0, 80, 0, 10);
  for (const Case& k : cases) {
    juce::Image image = Black(80, 10);
    juce::Graphics g(image);
    TPolyline line;
    line.x = k.x, line.y = k.y, line.style = k.style, line.width = 1;
    line.Draw(c, g);
    EXPECT_EQ(Runs(image, 5), k.runs) << k.what;
  }
  // A zigzag with wide dashes: the pixels of its segments drawn one by one, apart from antialiasing
  // where two segments meet.
  TCanvas z = Canvas(200, 100, 0, 200, 0, 100);
  TPolyline zig;
  // Eleven points make ten segments, each 18 pixels across and 60 up or down, so about 63 pixels
  // long.
  for (int i = 0; i <= 10; ++i) zig.x.push_back(10 + 18 * i), zig.y.push_back(i % 2 ? 80 : 20);
  zig.colour = 0xffff0000, zig.style = 3, zig.width = 3;
  juce::Image batched = Black(200, 100), single = Black(200, 100);
  juce::Graphics gb(batched), gs(single);
  zig.Draw(z, gb);
  for (std::size_t i = 0; i + 1 < zig.x.size(); ++i) {
    TLine l;
    l.x1 = zig.x[i], l.y1 = zig.y[i], l.x2 = zig.x[i + 1], l.y2 = zig.y[i + 1];
    l.colour = zig.colour, l.style = zig.style, l.width = zig.width;
    l.Draw(z, gs);
  }
  // lit guards against two blank images agreeing. far_off counts only differences above 80 levels
  // of red, which leaves room for the blending where segments meet.
  int lit = 0, far_off = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      lit += batched.getPixelAt(x, y).getRed() > 100;
      far_off += std::abs(batched.getPixelAt(x, y).getRed() - single.getPixelAt(x, y).getRed()) > 80;
    }
  EXPECT_GT(lit, 1000);
  EXPECT_EQ(far_off, 0);
}

// Batching must not change how translucent discs blend: where two overlap, the colour has to be
// applied twice, as it is when each is drawn alone. The comparison is therefore exact.
TEST(Graphics, BatchedDiscsGiveThePixelsOfDiscsDrawnOneByOne) {
  // Translucent overlapping runs (blended twice), disjoint runs, colour and size changes, a bad point.
  struct Disc { double x, y; float d; uint32_t colour; };
  std::vector<Disc> discs;
  // At 10 pixels per unit the centres are 3 pixels apart in x, and the steps in y keep some
  // neighbours from touching.
  for (int i = 0; i < 60; ++i) discs.push_back({i * 0.3, 5 + std::fmod(i * 3.7, 10.0), 4, 0x7f859900});
  // Centres half a pixel apart with a diameter of 15, so many discs lie over the same pixel.
  for (int i = 0; i < 20; ++i) discs.push_back({i * 0.05, 10, 15, 0x3f0034f4});
  discs.push_back({kNaN, 5, 4, 0x7f859900});
  // The size changes with every disc and the colour at every fifth, so discs that differ must not
  // be merged under one setting.
  for (int i = 0; i < 30; ++i) discs.push_back({i * 0.6, 3 + (i % 3), float(2 + i % 4), i % 5 ? 0xffdc322f : 0x7fb58900});
  TCanvas c = Canvas(200, 200, 0, 20, 0, 20);
  juce::Image batched = Black(200, 200), single = Black(200, 200);
  {
    juce::Graphics gb(batched), gs(single);
    Disc_batch batch;
    for (const Disc& k : discs) {
      batch.Add(c, gb, k.x, k.y, k.d, k.colour);
      Draw_disc(c, gs, k.x, k.y, k.d, k.colour);
    }
    // The batch may still hold discs after the last Add; they must be flushed before the images
    // are compared.
    batch.Flush(gb);
  }
  EXPECT_TRUE(Same(batched, single));
  // Without this, two untouched images would pass the check above.
  EXPECT_FALSE(Same(batched, Black(200, 200)));
}

TEST(Graphics, BoxesFillTheSameIntegerBoxWhicheverCornersComeFirst) {
  TCanvas c = Canvas(100, 100, 0, 10, 0, 10);
  auto draw = [&](double x1, double y1, double x2, double y2) {
    juce::Image image = Black(100, 100);
    juce::Graphics g(image);
    TPave box;
    box.x1 = x1, box.y1 = y1, box.x2 = x2, box.y2 = y2;
    box.fill_colour = 0xff00ff00;
    // A fully transparent outline leaves only the fill to be seen.
    box.line_colour = 0;
    box.Draw(c, g);
    return image;
  };
  const juce::Image a = draw(2, 3, 5, 7), b = draw(5, 7, 2, 3);
  EXPECT_TRUE(Same(a, b));
  // Pixel box x 20..50, y 30..70 (world y upward).
  EXPECT_EQ(a.getPixelAt(20, 30), juce::Colour(0xff00ff00));
  // The right and bottom edges are exclusive: 49 and 69 are the last filled column and row, 50 is
  // already outside.
  EXPECT_EQ(a.getPixelAt(49, 69), juce::Colour(0xff00ff00));
  EXPECT_EQ(a.getPixelAt(50, 50), juce::Colour(0xff000000));
  EXPECT_EQ(a.getPixelAt(30, 29), juce::Colour(0xff000000));
}

// With size 0.03, the box height is 0.03 * 400 = 12, and each byte adds 0.03 * 500 = 15 to the
// width, so five bytes give 75. The font height is also taken from the canvas width, hence 15 and
// not 12.
TEST(Graphics, TextBoxComesFromTheByteCountAndTheFontHeightFromTheWidth) {
  TCanvas c = Canvas(500, 400, 0, 500, 0, 400);
  TLatex text;
  text.x = 250, text.y = 200;  // pixel (250, 200)
  text.text = "HHHHH";
  text.size = 0.03;
  text.colour = 0xffffffff;
  int px, py, bw, bh;
  ASSERT_TRUE(text.Box(c, px, py, bw, bh));
  // By default the point is the lower left corner of the box, so the top is 200 - 12 = 188.
  EXPECT_EQ(juce::Rectangle<int>(px, py, bw, bh), juce::Rectangle<int>(250, 188, 75, 12));
  text.align = 22;
  ASSERT_TRUE(text.Box(c, px, py, bw, bh));
  // Alignment 22 centres the box on the point; half of 75 is cut to 37 by integer division.
  EXPECT_EQ(juce::Rectangle<int>(px, py, bw, bh), juce::Rectangle<int>(250 - 37, 200 - 6, 75, 12));

  juce::Image image = Black(500, 400);
  juce::Graphics g(image);
  text.Draw(c, g);
  EXPECT_FLOAT_EQ(g.getCurrentFont().getHeight(), 15.0f);
  int lit = 0, outside = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 500; ++x)
      if (Lit(image, x, y)) {
        ++lit;
        // The centred box spans 213..288 by 194..206. The 3 rows of slack above and below are
        // there because the font is taller than the box.
        if (x < 213 - 1 || x > 288 || y < 194 - 3 || y > 206 + 3) ++outside;
      }
  EXPECT_GT(lit, 50);
  EXPECT_EQ(outside, 0);
  // The box counts bytes, whatever the text; bytes that are not UTF-8 are still drawn.
  text.text = "\xe2\x99\xad";  // the flat sign, 3 bytes
  ASSERT_TRUE(text.Box(c, px, py, bw, bh));
  EXPECT_EQ(bw, 45);
  juce::Image latin = Black(500, 400);
  juce::Graphics lg(latin);
  text.text = "Temp\xe9r\xe9";  // Latin-1
  text.Draw(c, lg);
  EXPECT_FALSE(Same(latin, Black(500, 400)));
}

TEST(Graphics, AFullTurnIsAFilledEllipseAndAHalfTurnAnUnfilledUpperArc) {
  TCanvas c = Canvas(100, 100, -1, 1, -1, 1);
  auto draw = [&](double phi2) {
    juce::Image image = Black(100, 100);
    juce::Graphics g(image);
    TEllipse e;
    e.r1 = e.r2 = 0.8;  // 40 pixels
    e.phi1 = 0;
    e.phi2 = phi2;
    e.line_colour = 0xffffffff;
    e.fill_colour = 0xff0000ff;
    e.width = 2;
    e.Draw(c, g);
    return image;
  };
  // 6.2832 is just above two pi, so it counts as a full turn although it is a rounded value.
  const juce::Image full = draw(6.2832);
  EXPECT_EQ(full.getPixelAt(50, 50), juce::Colour(0xff0000ff));
  EXPECT_TRUE(Lit(full, 50, 10) && Lit(full, 50, 90));
  const juce::Image half = draw(juce::MathConstants<double>::pi);
  EXPECT_EQ(half.getPixelAt(50, 50), juce::Colour(0xff000000));
  EXPECT_TRUE(Lit(half, 50, 10));   // top of the circle
  EXPECT_FALSE(Lit(half, 50, 90));  // its bottom is not part of the arc
  // The arc ends at row 50 on both sides, so the row just above is tested.
  EXPECT_TRUE(Lit(half, 10, 49) && Lit(half, 90, 49));
}

// The mean row of the red pixels near one column, -1 when there are none.
double Red_row(const juce::Image& image, int column) {
  double sum = 0;
  int n = 0;
  for (int x = column - 4; x <= column + 4; ++x)
    for (int y = 0; y < image.getHeight(); ++y)
      if (image.getPixelAt(x, y).getRed() > 100) sum += y, ++n;
  return n ? sum / n : -1;
}

// Four values give three segments, each a quarter of the width, so the last quarter stays empty.
// From start 2 the first segment goes from 3 to 4; its middle, 3.5, lies at row 20 * 0.5 = 10. The
// next wraps round from 4 to 1, with its middle 2.5 at row 30.
TEST(Graphics, HistoReadsItsValuesAsARingFromStart) {
  // x 0..400 pixels for 0..4, y 100 pixels for -1..4: value v at row 20 * (4 - v).
  struct Case { int start; std::vector<double> rows; };
  const Case cases[] = {
      {2, {10, 30, 50, -1}},  // 3->4, 4->1, 1->2, nothing in the last quarter
      {0, {50, 30, 10, -1}},  // 1->2, 2->3, 3->4
  };
  std::vector<double> values = {1, 2, 3, 4};
  for (const Case& k : cases) {
    juce::Image image(juce::Image::ARGB, 400, 100, true);
    juce::Graphics g(image);
    // The range given here is replaced by Draw_histo, as the checks after the call show.
    TCanvas c = Canvas(400, 100, 0, 1, 0, 1);
    Draw_histo(c, g, values, 0, 4, 4, k.start);
    EXPECT_EQ(c.x_min, 0);
    EXPECT_EQ(c.x_max, 4);
    EXPECT_EQ(c.y_min, -1);
    EXPECT_EQ(c.y_max, 4);
    const int columns[] = {50, 150, 250, 350};
    for (int i = 0; i < 4; ++i) {
      const double row = Red_row(image, columns[i]);
      if (k.rows[i] < 0)
        EXPECT_EQ(row, -1) << "start " << k.start << " column " << columns[i];
      else
        EXPECT_NEAR(row, k.rows[i], 3) << "start " << k.start << " column " << columns[i];
    }
  }
  // One value: the black background alone.
  std::vector<double> one = {2};
  // This image starts transparent, so matching Black proves that the background was painted.
  juce::Image image(juce::Image::ARGB, 40, 10, true);
  juce::Graphics g(image);
  TCanvas c = Canvas(40, 10, 0, 1, 0, 1);
  Draw_histo(c, g, one, 0, 4, 4, 0);
  EXPECT_TRUE(Same(image, Black(40, 10)));
}

// All primitives of a case are drawn into one image that is compared once, so a failure names the
// case but not the primitive.
TEST(Graphics, PrimitivesWithUndrawableValuesLeaveTheImageUnchanged) {
  const TCanvas good = Canvas(100, 100, 0, 10, 0, 10);
  struct Case { const char* what; TCanvas canvas; double bad; };
  const Case cases[] = {
      {"NaN value", good, kNaN},
      {"infinite value", good, kInf},
      {"empty range", Canvas(100, 100, 5, 5, 0, 10), 5},
      {"zero-size canvas", Canvas(0, 0, 0, 10, 0, 10), 5},
  };
  for (const Case& k : cases) {
    juce::Image image = Black(100, 100);
    juce::Graphics g(image);
    TCanvas c = k.canvas;
    TLine line;
    line.x1 = 1, line.y1 = 1, line.x2 = k.bad, line.y2 = 5;
    line.Draw(c, g);
    line.style = 2;
    line.Draw(c, g);
    TPave box;
    box.x1 = 1, box.y1 = 1, box.x2 = k.bad, box.y2 = 5;
    box.fill_colour = 0xffffffff;
    box.Draw(c, g);
    TLatex text;
    // A bad value of 5 marks the cases where the canvas itself is at fault; the text then gets a
    // usable size, so that only the canvas can cause the refusal.
    text.x = 5, text.y = 5, text.text = "abc", text.size = k.bad == 5 ? 0.1 : k.bad, text.colour = 0xffffffff;
    text.Draw(c, g);
    TEllipse e;
    e.x = 5, e.y = 5, e.r1 = k.bad, e.r2 = 1, e.line_colour = e.fill_colour = 0xffffffff;
    e.Draw(c, g);
    // The radius is made good again so that the angle is the value under test.
    e.r1 = 1, e.phi2 = k.bad;
    e.Draw(c, g);
    TPolyline poly;
    // The bad point is the middle one, so both segments are dropped and nothing remains.
    poly.x = {1, k.bad, 3}, poly.y = {1, 5, 3};
    poly.Draw(c, g);
    Disc_batch discs;
    discs.Add(c, g, k.bad, 5, 10, 0xffffffff);
    discs.Flush(g);
    EXPECT_TRUE(Same(image, Black(100, 100))) << k.what;
  }
}

}  // namespace
