// The table of prime-limited fractions that the pitch choice searches: for each of 264 semitone bands,
// eleven octaves below to eleven octaves above the reference, the N simplest fractions of the allowed
// primes, sorted by value, so that a pitch p semitones above the reference lies near index 132*N + N*p.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <numeric>

#include "tuning/tuning.h"

// Each thread builds in its own store: hosts create instances (and so build tables) on any thread.
thread_local TR_record TR[TR_max];
thread_local int TR_size = 0;

int cmp(const void* p1, const void* p2) {
  const TR_record* r1 = static_cast<const TR_record*>(p1);
  const TR_record* r2 = static_cast<const TR_record*>(p2);
  return r1->a * r2->b > r2->a * r1->b ? 1 : -1;
}

bool sort_Ln(std::vector<int> a, std::vector<int> b) { return Pitch_x(a) < Pitch_x(b); }

void Tuning::Create_rational_table() {
  if (i_dim < 0 || i_dim > 5) {
    // No control produces such a value, but a damaged state can: a negative one would search forever.
    int fixed = i_dim < 0 ? 0 : 5;
    std::cout << "Tuning::Create_rational_table(): i_dim = " << i_dim << " is out of range 0..5, using " << fixed
              << "\n";
    i_dim = fixed;
  }
  if (verbose > 0) std::cout << "Tuning::Create_rational_table(), i_dim = " << i_dim << "\n";
  int n_primes = i_dim == 0 ? 8 : i_dim + 2;
  int N = n_primes == 3 ? 4 : n_primes == 4 ? 15 : 20;
  N_per_semitone = N;
  TR_size = 264 * N;

  auto accept = [&](int a, int b) { return std::gcd(a, b) == 1 && decomp(a, n_primes) && decomp(b, n_primes); };
  int J = 0;
  for (int k = -132; k <= 131; k++) {
    double r = std::exp2(double(k) / 12.0);
    double rp = r * 1.0594630943592953;
    if (verbose > 0) std::fprintf(stderr, "\n k=%d, r=%g, rp=%g, \n", k, r, rp);
    int in_band = 0;
    if (r <= 1.0) {
      for (int b = 1; in_band < N; b++)
        for (int a = int(r * b); a < rp * b && in_band < N; a++) {
          if (a < r * b || !accept(a, b)) continue;
          if (verbose > 0) std::fprintf(stderr, "|  i=%d ->  a/b=%d/%d ", J, a, b);
          TR[J++] = {a, b};
          in_band++;
        }
    } else {
      for (int a = 1; in_band < N; a++)
        for (int b = int(a / rp); b <= a / r && in_band < N; b++) {
          if (b <= a / rp || !accept(a, b)) continue;
          if (verbose > 0) std::fprintf(stderr, " a/b=%d/%d", a, b);
          TR[J++] = {a, b};
          in_band++;
        }
    }
  }
  std::qsort(TR, std::size_t(TR_size), sizeof(TR_record), cmp);

  TR_Ln.clear();
  TR_x.clear();
  TR_code.clear();
  for (int j = 0; j < TR_size; j++) {
    int a = TR[j].a, b = TR[j].b;
    std::vector<int> L;
    for (int i = 0; i < N_primes && (a != 1 || b != 1); i++) {
      int e = 0;
      while (a % primes[std::size_t(i)] == 0) a /= primes[std::size_t(i)], e++;
      while (b % primes[std::size_t(i)] == 0) b /= primes[std::size_t(i)], e--;
      L.push_back(e);
    }
    if (L.empty()) L.push_back(0);
    TR_x.push_back(Pitch_x(L));
    TR_code.push_back(Lead_coded(L));
    TR_Ln.push_back(std::move(L));
  }
  TR_i_dim = i_dim;
  if (verbose > 0) std::cout << "end of Tuning::Create_rational_table(), dim = " << n_primes << "\n";
}
