#pragma once
// The numbers behind the pitch-analysis windows, from the GUI-side copy of the detector: the walked
// difference function, the gauge's velocity, the nearest key of a period, the harmonic amplitudes of one
// period and their scale, and the slider plot's rows. Every value that reaches an int is bounded first.
#include <vector>

class Pitch;

// The difference function of the first half of `signal` against its shifts 0..half (half = N / 2),
// divided by that half's energy E, into `correl` (resized to half + 1), walked as the correlation window
// walks it: with variable steps, a value at threshold `seuil_C` or more is copied into the next lags in
// proportion to its excess (never past lag half - 1, where the walk stops and lag half keeps its old
// value). Returns E; with E = 0 or N < 2 nothing is walked and `correl` is left as it was sized.
// `pitch` lends its FFT work space.
double Correlation_curve(Pitch& pitch, std::vector<double>& correl);

// The velocity the gauge shows for the energy E of `half` samples: (ln(E / half) - I0) * a_vel, at most
// 127; 0 for silence or an unusable result.
int Gauge_velocity(double E, int half, double I0, double a_vel);

// The nearest key of a period (samples at `rate`), and the deviation from it in semitones; false when the
// period gives no finite pitch.
bool Key_of_period(double period, double rate, int& key, double& deviation);

// The first max(1, min(n_harmonics, 100)) harmonic amplitudes of the first period of `signal` (entry 0
// stays 0), natural logarithms when log_scale is set. Empty when there is no period.
void Fourier_amplitudes(const std::vector<double>& signal, double period, double rate, int n_harmonics, int log_scale,
                        std::vector<double>& A);
// The y range of the amplitudes: [-0.02 A[h], 1.1 A[h]] over the largest finite entry A[h] when it is
// positive; otherwise [1.1 A_min, -0.02 A_min] over the smallest finite one; [-1, 1] when that range is empty.
void Fourier_range(const std::vector<double>& A, double& lo, double& hi);

// A pitch's row on the slider plot: its pitch class minus 6 (C at -6, B at 5).
double Pitch_row(double pitch);
