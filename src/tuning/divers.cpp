/*
 * Computes with ratios held as prime exponents and splits text for readers. Sums, differences,
 * minima and maxima share one element-wise helper that pads the shorter operand with zeros and
 * trims the result. Pitch, dissonance and fraction use tables indexed by prime, so these functions
 * check the length before any lookup, and print a line and return a neutral value when exponents
 * outnumber primes.
 */
#include "tuning/divers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {
std::array<double, N_primes> make_X_p() {
  std::array<double, N_primes> x{};
  for (int i = 0; i < N_primes; i++) x[i] = 12.0 * std::log2(double(primes[i]));
  return x;
}
std::array<double, N_primes> make_Dis_p() {
  std::array<double, N_primes> d{};
  for (int i = 0; i < N_primes; i++) d[i] = std::log(double(primes[i]));
  return d;
}

void trim(std::vector<int>& v) {
  while (v.size() > 1 && v.back() == 0) v.pop_back();
}

template <class Op>
void combine_in_place(std::vector<int>& a, const std::vector<int>& b, Op op) {
  if (a.size() < b.size()) a.resize(b.size(), 0);
  for (std::size_t i = 0; i < b.size(); i++) a[i] = op(a[i], b[i]);
  // Exponents that b lacks still go through op as 0, because min and max can change them: Min({1,
  // 2}, {0}) gives {0, 0}, trimmed to {0}.
  for (std::size_t i = b.size(); i < a.size(); i++) a[i] = op(a[i], 0);
  trim(a);
}

bool too_long(const std::vector<int>& L, const char* where) {
  if (L.size() <= std::size_t(N_primes)) return false;
  std::cout << where << L.size() << "\n";
  return true;
}
}  // namespace

// Filled during start-up, so a static object in another source file may still find zeros here if
// its initialiser reads them.
const std::array<double, N_primes> X_p = make_X_p();
const std::array<double, N_primes> Dis_p = make_Dis_p();

void Add_in_place(std::vector<int>& a, const std::vector<int>& b) {
  combine_in_place(a, b, [](int x, int y) { return x + y; });
}
void Sub_in_place(std::vector<int>& a, const std::vector<int>& b) {
  combine_in_place(a, b, [](int x, int y) { return x - y; });
}

std::vector<int> operator+(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> r(a);
  Add_in_place(r, b);
  return r;
}
std::vector<int> operator-(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> r(a);
  Sub_in_place(r, b);
  return r;
}

std::vector<int> Min(const std::vector<int>& a, const std::vector<int>& b) {
  // An empty vector counts as no value here, not as 1/1, so a running minimum can start from {}:
  // Min({}, {2}) is {2}, but Min({0}, {2}) is {0}.
  if (a.empty()) return b;
  if (b.empty()) return a;
  std::vector<int> r(a);
  combine_in_place(r, b, [](int x, int y) { return std::min(x, y); });
  return r;
}
std::vector<int> Max(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  std::vector<int> r(a);
  combine_in_place(r, b, [](int x, int y) { return std::max(x, y); });
  return r;
}

// {3, 1} and {-2, 1} match, since element 0 is skipped. The padding stays in the caller's vectors
// whatever the result.
int Is_equal_mod_0(std::vector<int>& a, std::vector<int>& b) {
  std::size_t n = std::max(a.size(), b.size());
  a.resize(n, 0);
  b.resize(n, 0);
  for (std::size_t i = 1; i < n; i++)
    if (a[i] != b[i]) return 0;
  return 1;
}

double Pitch_x(const std::vector<int>& L_n) {
  if (too_long(L_n, "Error in divers.cc X(): size of L_n is too big: ")) return 0.0;
  double x = 0.0;
  for (std::size_t i = 0; i < L_n.size(); i++) x += L_n[i] * X_p[i];
  return x;
}

// For a reduced fraction a/b this equals ln(a * b): 3/2 is {-1, 1} and gives ln 2 + ln 3, about
// 1.79.
double Dis(const std::vector<int>& L_n) {
  if (too_long(L_n, "Error in  divers.cc: size of L_n is too big: ")) return 0.0;
  double d = 0.0;
  for (std::size_t i = 0; i < L_n.size(); i++) d += std::abs(L_n[i]) * Dis_p[i];
  return d;
}

double Dis_diff(const std::vector<int>& a, const std::vector<int>& b) {
  // Length of the trimmed difference, so that the length check is the one Dis makes on a - b.
  std::size_t n = std::max(a.size(), b.size());
  auto at = [](const std::vector<int>& v, std::size_t i) { return i < v.size() ? v[i] : 0; };
  while (n > 1 && at(a, n - 1) == at(b, n - 1)) n--;
  if (n > std::size_t(N_primes)) {
    std::cout << "Error in  divers.cc: size of L_n is too big: " << n << "\n";
    return 0.0;
  }
  double d = 0.0;
  for (std::size_t i = 0; i < n; i++) d += std::abs(at(a, i) - at(b, i)) * Dis_p[i];
  return d;
}

AB Convert_Ln_to_AB(const std::vector<int>& L_n) {
  AB f;
  if (too_long(L_n, "Error in  Convert_Ln_to_AB(): size of L_n is too big: ")) return f;
  double a = 1.0, b = 1.0;
  for (std::size_t i = 0; i < L_n.size(); i++) {
    if (L_n[i] > 0) a *= std::pow(double(primes[i]), L_n[i]);
    if (L_n[i] < 0) b *= std::pow(double(primes[i]), -L_n[i]);
  }
  // The products are doubles so that this test comes before the conversion, which is undefined for
  // a value outside int. {30} still fits, while {31} gives 2147483648, one above INT_MAX, and so
  // 0/0.
  if (a > double(INT_MAX) || b > double(INT_MAX)) {
    std::cout << "Error in  Convert_Ln_to_AB(): fraction beyond the 32-bit range, given as 0/0\n";
    return AB{0, 0};
  }
  f.a = int(a);
  f.b = int(b);
  return f;
}

std::ostream& operator<<(std::ostream& os, const AB& f) {
  os << f.a << " " << f.b << std::endl;
  return os;
}

int decomp(int value, int n) {
  if (value < 1) return 0;
  if (n == 0) return 1;
  if (n < 0) return value == 1 ? 1 : 0;
  int np = std::min(n, N_primes);
  // With n = 2, 12 is divided down to 1 and accepted, while 10 stops at 5 and is refused.
  for (int i = 0; i < np && value > 1; i++)
    while (value % primes[i] == 0) value /= primes[i];
  return value == 1 ? 1 : 0;
}

// Only text between two separators counts: "x|a | |b|y" split at '|' gives "a", "" and "b",
// without x and y.
std::vector<std::string> Decompose(std::string s, char sep) {
  // One pass over the text: a line of the composition file may hold a million separators.
  std::vector<std::string> r;
  std::size_t start = s.find(sep);
  if (start == std::string::npos) return r;
  for (std::size_t p; (p = s.find(sep, start + 1)) != std::string::npos; start = p) {
    const std::size_t first = s.find_first_not_of(' ', start + 1);
    if (first >= p) {
      r.emplace_back();
      continue;
    }
    r.push_back(s.substr(first, s.find_last_not_of(' ', p - 1) - first + 1));
  }
  return r;
}

std::vector<std::string> Decompose3(std::string s, std::string sep) {
  std::vector<std::string> r;
  if (sep.empty()) {  // every position would match: nothing to split on
    if (!s.empty()) r.push_back(s);
    return r;
  }
  std::size_t p;
  while ((p = s.find(sep)) != std::string::npos) {
    std::string piece = s.substr(0, p);
    s.erase(0, p + sep.size());
    // Adjacent separators add nothing, but a piece of blanks passes this test and is kept as an
    // empty string after trimming.
    if (piece.empty()) continue;
    Enleve_espaces(piece);
    r.push_back(piece);
  }
  if (!s.empty()) r.push_back(s);
  return r;
}

void Enleve_espaces(std::string& s) {
  std::size_t first = s.find_first_not_of(" \t");
  // Without this case, substr would be given npos as its start and throw.
  if (first == std::string::npos) {
    s.clear();
    return;
  }
  s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
}
