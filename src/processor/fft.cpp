/*
 * Computes an in-place complex FFT from tables that Prepare() must have built first. Transform()
 * reorders the input by bit-reversed index, then merges blocks of doubling length. Both directions
 * share it; the inverse conjugates the twiddles and scales afterwards.
 */
#include "processor/fft.h"

#include <cmath>
#include <utility>

int FFT::Next_power_of_two(int n) {
  int m = 2;
  while (m < n) m *= 2;
  return m;
}

void FFT::Reserve(int M_max) {
  L_twiddle.reserve(M_max / 2);
  L_reverse.reserve(M_max);
}

void FFT::Prepare(int M_new) {
  if (M_new == M) return;
  M = M_new;
  L_twiddle.resize(M / 2);
  for (int k = 0; k < M / 2; k++) L_twiddle[k] = std::polar(1.0, -2.0 * M_PI * k / M);
  L_reverse.resize(M);
  int bits = 0;
  while ((1 << bits) < M) bits++;
  for (int k = 0; k < M; k++) {
    int r = 0;
    // Mirrors the low bits of k: with M = 8, k = 3 (011) gives r = 6 (110).
    for (int b = 0; b < bits; b++) r |= ((k >> b) & 1) << (bits - 1 - b);
    L_reverse[k] = r;
  }
}

void FFT::Transform(std::complex<double>* z, bool inverse) const {
  // Swapping only from the smaller index exchanges each pair once; a second swap would undo it.
  for (int k = 0; k < M; k++)
    if (k < L_reverse[k]) std::swap(z[k], z[L_reverse[k]]);
  const double sign = inverse ? -1.0 : 1.0;
  // Butterflies in plain real arithmetic: std::complex's operator* checks for infinities on every product.
  for (int len = 2; len <= M; len *= 2) {
    // Shorter blocks step through the size-M table: M = 8, len = 4 reads entries 0 and 2.
    const int half = len / 2, stride = M / len;
    for (int start = 0; start < M; start += len)
      for (int j = 0; j < half; j++) {
        const double wr = L_twiddle[j * stride].real(), wi = sign * L_twiddle[j * stride].imag();
        std::complex<double>& a = z[start + j];
        std::complex<double>& b = z[start + j + half];
        const double tr = wr * b.real() - wi * b.imag(), ti = wr * b.imag() + wi * b.real();
        // b is written first because both results need the old a.
        b = {a.real() - tr, a.imag() - ti};
        a = {a.real() + tr, a.imag() + ti};
      }
  }
}

void FFT::Forward(std::complex<double>* z) const { Transform(z, false); }

void FFT::Inverse(std::complex<double>* z) const {
  Transform(z, true);
  const double scale = 1.0 / M;
  for (int k = 0; k < M; k++) z[k] *= scale;
}
