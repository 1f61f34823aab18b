#pragma once
// The dissonance of a position c with respect to the leading notes e_j, the sum over the notes and the
// primes of |c_p - e_jp| * ln p, taken prime by prime: for one prime the sum over the notes of |c - e| is
// a function of the exponent c alone, tabulated over the exponents the fraction table holds, and for the
// primes from 5 on summed again by pairs. A position then costs five lookups instead of one term per
// prime and note.
//
// The sum is taken in another order than the note-by-note one that decides the pitch choice, so the two
// can differ in their last bits: it serves only to rule out candidates that cannot be chosen, and
// `Margin` bounds how far apart the two can lie.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tuning/divers.h"

// A fraction table entry as the lookups take it: the places, in the table of sums, of its exponents of 2
// and 3 and of its exponent pairs of 5 and 7, 11 and 13, 17 and 19 (0 past the end of the position);
// `tabulated` false when an exponent lies outside the tabulated ones (the entry is then summed from its
// position).
struct Lead_code {
  std::array<std::uint16_t, 5> at{};
  bool tabulated = false;
};
Lead_code Lead_coded(const std::vector<int>& L);

class Lead_sums {
 public:
  // Every table's exponents lie within -13..13, those of 5 and 7 within -6..6, the others within -3..3;
  // others are summed note by note. Exponent c of prime p is tabulated at (c - c_low) * N_primes + p,
  // and the pairs from `pairs` on: pair q's exponents each within [-half, half) of its span.
  static constexpr int c_low = -16, c_span = 32;
  static constexpr int pairs = c_span * N_primes;
  struct Pair {
    int first, span, at;
  };
  static constexpr std::array<Pair, 3> pair{{{2, 16, pairs}, {4, 8, pairs + 256}, {6, 8, pairs + 256 + 64}}};

  // From the notes' positions; with no note, the dissonance is the distance from the reference itself.
  // The notes must outlive the sums.
  void Build(const std::array<int, N_primes>* notes, std::size_t n);
  double Value(const std::vector<int>& L) const;
  // The same for a table entry and its code: five lookups, summed so that the additions do not wait on
  // one another.
  double Value(const Lead_code& code, const std::vector<int>& L) const {
    if (!code.tabulated) return Value(L);
    const double* v = w.data();
    const auto& at = code.at;
    return (v[at[0]] + v[at[1]]) + (v[at[2]] + (v[at[3]] + v[at[4]]));
  }
  // The note-by-note sum lies within Value * Margin() of this one.
  double Margin() const { return margin; }

 private:
  double Term(std::size_t k, int c) const;

  const std::array<int, N_primes>* notes = nullptr;
  std::size_t count = 0;
  // w[(c - c_low) * N_primes + p]: the sum over the notes of |c - e| * ln p; then the pairs' sums of two
  alignas(64) std::array<double, pairs + 256 + 64 + 64> w{};
  std::array<double, N_primes + 1> tail{};  // tail[s]: the terms of the primes from s on at exponent 0
  double margin = 0.0;
};
