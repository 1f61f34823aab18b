#include "tuning/lead_sums.h"

#include <cstdlib>

namespace {
constexpr std::array<int, N_primes> reference{};  // the one "note" when no note leads
}

void Lead_sums::Build(const std::array<int, N_primes>* leading, std::size_t n) {
  notes = n ? leading : &reference;
  count = n ? n : 1;
  // Per prime: the notes at each tabulated exponent, the notes below the table, and the sum at its
  // lowest exponent; then s(c + 1) = s(c) + (notes at or below c) - (notes above c).
  std::array<std::array<int, N_primes>, c_span> at{};
  std::array<long long, N_primes> s{}, below{};
  for (std::size_t j = 0; j < count; j++)
    for (std::size_t k = 0; k < std::size_t(N_primes); k++) {
      const int e = notes[j][k];
      s[k] += std::abs(c_low - e);
      const int d = e - c_low;
      if (d < 0)
        below[k]++;
      else if (d < c_span)
        at[std::size_t(d)][k]++;
    }
  const long long m = (long long)count;
  for (std::size_t d = 0; d < std::size_t(c_span); d++)
    for (std::size_t k = 0; k < std::size_t(N_primes); k++) {
      w[d * N_primes + k] = double(s[k]) * Dis_p[k];
      below[k] += at[d][k];
      s[k] += 2 * below[k] - m;
    }
  for (const Pair& q : pair)
    for (int a = 0; a < q.span; a++)
      for (int b = 0; b < q.span; b++) {
        const int c_a = a - q.span / 2 - c_low, c_b = b - q.span / 2 - c_low;
        w[std::size_t(q.at + a * q.span + b)] =
            w[std::size_t(c_a * N_primes + q.first)] + w[std::size_t(c_b * N_primes + q.first + 1)];
      }
  tail[N_primes] = 0.0;
  for (std::size_t k = N_primes; k-- > 0;) tail[k] = tail[k + 1] + w[std::size_t(-c_low) * N_primes + k];
  // Each sum of positive terms lies within one unit of rounding (2^-53) per operation of the exact one:
  // the note-by-note sum has 8 products and 8 additions per note and one addition per note, this one
  // at most 8 lookups, the tail's 8 additions and 8 more. So the two lie within (count + 24) units of
  // each other; the margin takes four times that.
  margin = double(count + 3 * N_primes) * 4.0 * 1.1102230246251565e-16;
}

Lead_code Lead_coded(const std::vector<int>& L) {
  Lead_code code;
  if (L.size() > std::size_t(N_primes)) return code;
  std::array<int, N_primes> c{};
  for (std::size_t k = 0; k < L.size(); k++) c[k] = L[k];
  auto within = [](int x, int low, int span) { return x >= low && x < low + span; };
  constexpr int low = Lead_sums::c_low, span = Lead_sums::c_span;
  code.tabulated = within(c[0], low, span) && within(c[1], low, span);
  for (int k = 0; k < 2; k++)
    code.at[std::size_t(k)] =
        static_cast<std::uint16_t>(code.tabulated ? (c[std::size_t(k)] - low) * N_primes + k : 0);
  for (std::size_t q = 0; q < Lead_sums::pair.size(); q++) {
    const Lead_sums::Pair& p = Lead_sums::pair[q];
    const int a = c[std::size_t(p.first)] + p.span / 2, b = c[std::size_t(p.first + 1)] + p.span / 2;
    code.tabulated = code.tabulated && within(a, 0, p.span) && within(b, 0, p.span);
    code.at[2 + q] = static_cast<std::uint16_t>(code.tabulated ? p.at + a * p.span + b : 0);
  }
  return code;
}

double Lead_sums::Term(std::size_t k, int c) const {
  const unsigned d = unsigned(c - c_low);
  if (d < unsigned(c_span)) return w[d * N_primes + k];
  long long s = 0;
  for (std::size_t j = 0; j < count; j++) s += std::abs(c - notes[j][k]);
  return double(s) * Dis_p[k];
}

double Lead_sums::Value(const std::vector<int>& L) const {
  const std::size_t n = L.size() < std::size_t(N_primes) ? L.size() : std::size_t(N_primes);
  double v = tail[n];
  for (std::size_t k = 0; k < n; k++) v += Term(k, L[k]);
  return v;
}
