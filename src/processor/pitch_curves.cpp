/*
 * Turns the last complete window and a detected period into plottable values: a normalized
 * difference curve, a velocity, the nearest key with its deviation, harmonic amplitudes with an
 * axis range, and a position within the octave. Only the curve needs a Pitch, whose FFT work space
 * and L_diff it overwrites; the rest work on their arguments alone. Fourier_range is meant for
 * finished amplitudes, since it skips the infinities a logarithm can leave.
 */
#include "processor/pitch_curves.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>

#include "processor/pitch.h"

namespace {
constexpr double two_pi = 6.283185307179586;
bool Usable_rate(double rate) { return std::isfinite(rate) && rate > 0; }
}  // namespace

// Must not run on an object with a search in progress, because Pitch::Search resumes from L_diff.
// Check the returned energy before reading correl: when it is zero or not finite, the vector was
// resized but not filled.
double Correlation_curve(Pitch& pitch, std::vector<double>& correl) {
  const std::vector<double>& s = pitch.L_signal;
  const int N = int(s.size());
  const int half = N / 2;
  correl.resize(std::size_t(half) + 1);
  double E = 0.0;
  for (int i = 0; i < half; ++i) E += s[std::size_t(i)] * s[std::size_t(i)];
  if (N < 2 || !(E > 0) || !std::isfinite(E)) return N < 2 ? 0.0 : E;
  // Every lag's sum at once; the walk then reads the lags it visits.
  Pitch::Difference(s, half, half + 1, pitch.fft, pitch.L_spectrum, pitch.L_square, pitch.L_diff);
  const double rate = std::trunc(pitch.fs);
  // Steps skip nothing when the highest frequency gives no usable period, and grow by at most one lag
  // per lag of the window, so the conversion below always holds.
  const double periods = pitch.fmax > 0 ? rate / pitch.fmax : 0.0;
  const int s_max = std::isfinite(periods) ? int(std::min(periods, double(half) + 2)) : 0;
  const int step = s_max >= 2 ? s_max - 1 : 0;
  const bool variable = pitch.opt_variable_steps != 0;
  for (int tau = 0; tau <= half;) {
    const double d = pitch.L_diff[std::size_t(tau)] / E;
    correl[std::size_t(tau)] = d;
    if (!variable) {
      ++tau;
      continue;
    }
    // With fs 44100, fmax 3000 and seuil_C 0.1, step is 13; d = 2 gives kd = 6.33, so k = 6. From
    // tau 10, lags 11 to 16 repeat d and 17 is computed next.
    int k = 1;
    if (pitch.seuil_C < 4) {
      const double kd = (d - pitch.seuil_C) * step / (4 - pitch.seuil_C);
      if (kd > 1) k = kd < half ? int(kd) : half;
    }
    if (tau + k > half - 1) {
      for (int j = tau + 1; j <= half - 1; ++j) correl[std::size_t(j)] = d;
      break;
    }
    for (int j = tau + 1; j <= tau + k; ++j) correl[std::size_t(j)] = d;
    tau += k + 1;
  }
  return E;
}

// Unlike the detector's velocity, this goes below 0 when the log power is under I0; only the top
// is clamped.
int Gauge_velocity(double E, int half, double I0, double a_vel) {
  if (half <= 0) return 0;
  const double mean = E / half;
  if (!(mean > 0) || !std::isfinite(mean)) return 0;
  const double v = (std::log(mean) - I0) * a_vel;
  if (std::isnan(v)) return 0;
  if (v >= 127) return 127;
  return v <= INT_MIN ? INT_MIN : int(v);
}

// A period of 100 samples at 44100 Hz is 441 Hz, giving key 69 and deviation 0.04. On false, both
// outputs keep their old values.
bool Key_of_period(double period, double rate, int& key, double& deviation) {
  const double p = period / rate;
  if (!(p > 0) || !std::isfinite(p)) return false;
  const double m = 69 + 12 * std::log((1 / p) / 440) / std::log(2.0);
  const double k = std::floor(m + 0.5);
  if (!std::isfinite(m) || std::fabs(k) > 1e6) return false;
  key = int(k);
  deviation = m - k;
  return true;
}

void Fourier_amplitudes(const std::vector<double>& signal, double period, double rate, int n_harmonics, int log_scale,
                        std::vector<double>& A) {
  A.clear();
  if (signal.empty() || !(period > 0) || !std::isfinite(period) || !Usable_rate(rate)) return;
  const double T = period / rate;
  const int n = int(std::min(period, double(signal.size())));
  const int M = std::min(std::max(n_harmonics, 1), 100);
  // Index k is the harmonic number, so A[0] stays 0.
  A.assign(std::size_t(M), 0.0);
  for (int k = 1; k < M; ++k) {
    // e^(-i 2 pi k j / period), turned one step per sample; renormalised now and then against drift.
    const std::complex<double> w = std::polar(1.0, -two_pi * k / period);
    std::complex<double> z = 1.0, S = 0.0;
    for (int j = 0; j < n; ++j) {
      S += signal[std::size_t(j)] * z;
      z *= w;
      if ((j & 255) == 255) z /= std::abs(z);
    }
    A[std::size_t(k)] = std::abs(S) / T;
    if (log_scale == 1) A[std::size_t(k)] = std::log(A[std::size_t(k)]);
  }
}

void Fourier_range(const std::vector<double>& A, double& lo, double& hi) {
  double top = 0, bottom = 0;
  bool any = false;
  for (double a : A) {
    if (!std::isfinite(a)) continue;
    if (!any || a > top) top = a;
    if (!any || a < bottom) bottom = a;
    any = true;
  }
  if (any && top > 0) {
    lo = -0.02 * top, hi = 1.1 * top;
  } else if (any && bottom < 0) {
    // Reached by logarithmic amplitudes all below 1, where A[0] = 0 is the top.
    lo = 1.1 * bottom, hi = -0.02 * bottom;
  } else {
    lo = -1, hi = 1;
  }
}

double Pitch_row(double pitch) {
  double r = std::fmod(pitch, 12.0);
  // fmod keeps the sign: -1 becomes 11, then row 5.
  if (r < 0) r += 12;
  return r - 6;
}
