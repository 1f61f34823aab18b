#pragma once
// A small radix-2 complex FFT for the pitch detector's difference function. The plan owns its twiddle table
// and its bit-reversal table; Prepare() allocates, Forward()/Inverse() do not.
#include <complex>
#include <vector>

class FFT {
 public:
  int M = 0;  // transform size, a power of two (0 = not prepared)
  std::vector<std::complex<double>> L_twiddle;  // exp(-2 pi i k / M), k < M/2
  std::vector<int> L_reverse;                   // bit-reversed index of each k < M

  // Sets the size to M (a power of two >= 2); recomputes the tables only when the size changes.
  void Prepare(int M_new);
  // Reserves the tables for sizes up to M_max so that a later Prepare() does not allocate.
  void Reserve(int M_max);
  // In place on z[0..M-1]; Inverse() includes the 1/M scale.
  void Forward(std::complex<double>* z) const;
  void Inverse(std::complex<double>* z) const;

  static int Next_power_of_two(int n);  // smallest power of two >= n (and >= 2)

 private:
  void Transform(std::complex<double>* z, bool inverse) const;
};
