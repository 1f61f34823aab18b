/*
 * Turns the GUI-side detector copy into pictures: a paint fits the canvas to the window, sets its
 * world range and draws in world units. The correlation curve and the harmonic amplitudes are
 * computed on the spot into buffers of Pitch. The correlation and slider paints also carry state
 * from one call to the next, a ring of deviations and a trail of discs, so repainting advances
 * them.
 */
#include "display/pitch_analysis.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include <juce_graphics/juce_graphics.h>

#include "display/draw_calls.h"
#include "processor/PluginProcessor.h"
#include "processor/pitch.h"
#include "tuning/tuning.h"

namespace {
constexpr uint32_t black = 0xff000000, red = 0xffff0000, blue = 0xff0034f4, yellow = 0xffffff00, green = 0xff00ff00;

// Index of the first largest of the first n values.
int First_largest(const std::vector<double>& v, int n) {
  // The strict comparison keeps the earliest of equal maxima: 1, 3, 3 gives index 1. n must not
  // exceed the size of v; with n of 0 or 1 the answer is 0.
  int best = 0;
  for (int i = 1; i < n; ++i)
    if (v[std::size_t(i)] > v[std::size_t(best)]) best = i;
  return best;
}

// The values as they are, or, when they outnumber twice the columns, each column's extremes in order.
void Envelope(const std::vector<double>& v, int columns, std::vector<double>& out) {
  const std::size_t n = v.size();
  if (columns <= 0 || n <= 2 * std::size_t(columns)) {
    out.assign(v.begin(), v.end());
    return;
  }
  // Column c covers c * n / columns up to the next column's start: 1000 values in 100 columns give
  // 0..9, 10..19 and so on. Having more than twice as many values as columns keeps every slice
  // non-empty. Results are appended here, so out must arrive empty.
  for (std::size_t c = 0; c < std::size_t(columns); ++c) {
    const std::size_t a = c * n / std::size_t(columns), b = (c + 1) * n / std::size_t(columns);
    std::size_t lo = a, hi = a;
    for (std::size_t i = a + 1; i < b; ++i) {
      if (v[i] < v[lo]) lo = i;
      if (v[i] > v[hi]) hi = i;
    }
    // The extreme met first goes first; a flat column repeats its value, so the output stays at
    // two values per column.
    out.push_back(v[std::min(lo, hi)]);
    out.push_back(v[std::max(lo, hi)]);
  }
}

void Size(TCanvas& c, int width, int height) {
  c.x = 0, c.y = 0, c.width = width, c.height = height;
}

// A point given as fractions of the canvas's ranges.
double Fx(const TCanvas& c, double f) { return c.x_min + f * (c.x_max - c.x_min); }
double Fy(const TCanvas& c, double f) { return c.y_min + f * (c.y_max - c.y_min); }
}  // namespace

std::string Key_label(int key) {
  // Division truncates toward zero, so negative keys need their own form: key -1 gives octave -1
  // and note index 11, key -12 gives octave -1 and index 0.
  const int octave = key >= 0 ? key / 12 : -((11 - key) / 12);
  return std::string(Notes[std::size_t(key - 12 * octave)]) + std::to_string(octave);
}

void Paint_signal(Pitch& pitch, TCanvas& canvas, juce::Graphics& g, int width, int height) {
  std::vector<double>& s = pitch.L_signal;
  const int N = int(s.size());
  const double rate = pitch.fs;
  if (N == 0 || !(rate > 0) || !std::isfinite(rate)) return;
  Size(canvas, width, height);
  const bool period = pitch.period > 0 && std::isfinite(pitch.period);
  // Mode 2 draws a single period; mode 1 starts at the block's largest sample once a period is
  // known, and other values start at sample 0.
  if (pitch.opt_stabilise != 2) {
    const int start = pitch.opt_stabilise == 1 && period ? First_largest(s, N) : 0;
    Draw_histo(canvas, g, s, 0, N / rate, 1, start);
    return;
  }
  if (!period) return;
  // One period, rotated to begin at its maximum.
  const int n = int(std::min(pitch.period, double(N)));
  // A period under one sample truncates to 0, and the modulo below would then divide by zero.
  if (n < 1) return;
  const int c = First_largest(s, n);
  g.fillAll(juce::Colour(juce::uint32(black)));
  canvas.x_min = 0, canvas.x_max = n / rate, canvas.y_min = -1, canvas.y_max = 1;
  TPolyline curve;
  curve.colour = red, curve.style = 3, curve.width = 3;
  for (int i = 0; i < n; ++i) {
    curve.x.push_back(i / rate);
    // Reading wraps inside the period: with n 100 and c 30, i 70 returns to sample 0.
    curve.y.push_back(s[std::size_t((c + i) % n)]);
  }
  curve.Draw(canvas, g);
}

void Paint_correlation(Pitch& pitch, TCanvas& canvas, juce::Graphics& g, int width, int height) {
  const int N = int(pitch.L_signal.size());
  const double rate = pitch.fs;
  if (N == 0 || !(rate > 0) || !std::isfinite(rate)) return;
  const int half = N / 2;
  const double E = Correlation_curve(pitch, pitch.correl);
  Size(canvas, width, height);
  const double x_end = half / rate;
  // Without energy there is no curve: the window shows its frame, threshold and gauge only. A curve of
  // more lags than twice the pixel columns is drawn as its envelope, each column's lowest and highest value
  // in their order: the same picture, without stroking thousands of sub-pixel dashes.
  static std::vector<double> shown;
  shown.clear();
  if (N >= 2 && E > 0) Envelope(pitch.correl, width, shown);
  Draw_histo(canvas, g, shown, 0, x_end, 4.0, 0);
  Draw_line(canvas, g, 0, 0, x_end, 0, blue, 3, 1);
  int key = 0;
  double deviation = 0;
  if (pitch.period > 0 && Key_of_period(pitch.period, rate, key, deviation)) {
    const double p = pitch.period / rate;
    Draw_disc(canvas, g, p, pitch.d_min, 10, yellow);
    pitch.dev_ring[pitch.dev_index] = deviation;
    Draw_text(canvas, g, p, -0.15, Key_label(key), 0.05, yellow, 22);
  } else {
    // -1 keeps the slot but marks it as having no note; the loop below passes over values under
    // -0.5.
    pitch.dev_ring[pitch.dev_index] = -1;
  }
  Draw_line(canvas, g, 0, -0.5, x_end, -0.5, blue, 3, 1);
  for (int i = 0; i < 100; ++i) {
    const double v = pitch.dev_ring[i];
    // Deviations are plotted around the -0.5 line: 0.2 in slot 50 lands at half of x_end and
    // height -0.3. The larger disc marks the slot just written.
    if (v >= -0.5) Draw_disc(canvas, g, i / 100.0 * x_end, v - 0.5, i == pitch.dev_index ? 10.f : 3.f, yellow);
  }
  // Advanced after the drawing, so the large disc shows the present value; 99 wraps to 0.
  pitch.dev_index = (pitch.dev_index + 1) % 100;
  Draw_line(canvas, g, 0, pitch.seuil_C, x_end, pitch.seuil_C, green, 3, 3);
  // The velocity gauge, above the curve's top.
  const int vel = Gauge_velocity(E, half, pitch.I0, pitch.a_vel);
  // The velocity scale spans a tenth of the width, between the two lines drawn next: 64 / 1280 is
  // 0.05, so the box ends at 0.75. Its top at 1.9 lies beyond the view.
  Draw_box(canvas, g, Fx(canvas, 0.7), Fy(canvas, 0.95), Fx(canvas, 0.7 + vel / 1280.0), Fy(canvas, 1.9), yellow, green);
  Draw_line(canvas, g, Fx(canvas, 0.7), Fy(canvas, 0.95), Fx(canvas, 0.7), Fy(canvas, 1.9), blue, 1, 4);
  Draw_line(canvas, g, Fx(canvas, 0.8), Fy(canvas, 0.95), Fx(canvas, 0.8), Fy(canvas, 1.9), blue, 1, 4);
  Draw_text(canvas, g, Fx(canvas, 0.5), Fy(canvas, 0.98), "Velocity: " + std::to_string(std::max(0, vel)), 0.03, 0xffffffff, 22);
}

void Paint_Fourier(Pitch& pitch, TCanvas& canvas, juce::Graphics& g, int width, int height) {
  std::vector<double>& A = pitch.A_FT;
  Fourier_amplitudes(pitch.L_signal, pitch.period, pitch.fs, pitch.n_harmonics, pitch.opt_TF_log, A);
  if (A.empty()) return;
  const int M = int(A.size());
  double lo, hi;
  Fourier_range(A, lo, hi);
  double top = 0;  // A[h], the largest finite entry (entry 0 is 0): the labels' lift
  for (double a : A)
    if (std::isfinite(a) && a > top) top = a;
  Size(canvas, width, height);
  g.fillAll(juce::Colour(juce::uint32(black)));
  canvas.x_min = 0, canvas.x_max = M, canvas.y_min = lo, canvas.y_max = hi;
  Draw_line(canvas, g, 0, 0, M, 0, blue, 3, 1);
  for (int k = 1; k < M; ++k) {
    const double a = A[std::size_t(k)];
    if (!std::isfinite(a)) continue;  // the logarithm of a zero amplitude
    Draw_line(canvas, g, k, a, k + 1, a, red, 3, 4);
    Draw_text(canvas, g, k + 0.5, a + 0.03 * top, std::to_string(k), 0.04, red, 22);
  }
}

void Paint_slider(Pitch& pitch, TCanvas& canvas, juce::Graphics& g, int width, int height, double t) {
  constexpr double T = Pitch::T_trail;
  Size(canvas, width, height);
  canvas.x_min = -1, canvas.x_max = T + 1, canvas.y_min = -6.5, canvas.y_max = 6.5;
  Draw_box(canvas, g, 0, -6, T, 6, 0xff268bd2, 0);
  for (int k = 0; k < 12; ++k) {
    Draw_line(canvas, g, 0, k - 6, T, k - 6, 0xffb58900, 3, 1);
    Draw_text(canvas, g, 0.02, k - 6 + 0.1, Notes[std::size_t(k)], 0.02, 0xffb58900, 22);
  }
  const bool period = pitch.period > 0;
  const double ya = period ? Pitch_row(pitch.pitch_flute) : 0, yb = period ? Pitch_row(pitch.pitch_detected) : 0;
  // The audio side's counters: two ints under the detector lock, nothing else.
  if (Processor* p = pitch.processor; p && p->pitch1) {
    std::lock_guard<std::mutex> lock(p->mtx_pitch1);
    pitch.n_note = p->pitch1->n_note;
    pitch.n_blank = p->pitch1->n_blank;
  }
  // The plot is a sweep that restarts after T seconds: with T 40, t 95 is drawn at 15. fmod keeps
  // the sign of t, hence the shift below.
  double tw = std::isfinite(t) ? std::fmod(t, T) : 0.0;
  if (tw < 0) tw += T;
  // A position behind the last one means the sweep has wrapped, so the old trail goes; this also
  // bounds its growth.
  if (pitch.t_trail > tw) {
    pitch.trail.clear();
  } else {
    Disc_batch discs;
    for (const Pitch::Trail_point& q : pitch.trail) discs.Add(canvas, g, q.x, q.y, float(q.size), q.colour);
    discs.Flush(g);
  }
  if (pitch.opt_slide_flute > 0 && period && pitch.pitch_low >= 0) {
    const double yL = Pitch_row(pitch.pitch_low), yH = Pitch_row(pitch.pitch_high);
    constexpr uint32_t edge = yellow, fill = 0x3f859900;
    if (yH >= yL) {
      Draw_box(canvas, g, tw - 1, yL, tw + 1, yH, edge, fill);
    } else {  // the interval crosses from B to C
      // Rows wrap at the octave, so a low edge at row 5 and a high edge at -5 become the boxes
      // 5..6 and -6..-5.
      Draw_box(canvas, g, tw - 1, yL, tw + 1, 6, edge, fill);
      Draw_box(canvas, g, tw - 1, -6, tw + 1, yH, edge, fill);
    }
    pitch.trail.push_back({tw, yL, 0x7f859900, 4});
    pitch.trail.push_back({tw, yH, 0x7f859900, 4});
  }
  int c;
  uint32_t colour;
  if (period) {
    // c is 2 until n_note reaches n_note_seuil, then 8; the live disc is drawn at twice c and the
    // trail keeps c.
    c = pitch.n_note < pitch.n_note_seuil ? 2 : 8;
    Draw_disc(canvas, g, tw, ya, 20, blue);
    pitch.trail.push_back({tw, ya, 0x3f0034f4, 15});
    colour = 0xffdc322f;
  } else {
    c = pitch.n_blank >= pitch.n_blank_seuil ? 4 : 2;
    colour = 0xffb58900;
  }
  Draw_disc(canvas, g, tw, yb, float(2 * c), colour);
  if (period) pitch.trail.push_back({tw, yb, colour, double(c)});
  // Stored last, because the wrap test above needs the position of the previous paint.
  pitch.t_trail = tw;
}
