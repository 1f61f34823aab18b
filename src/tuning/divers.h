#pragma once
// Lattice positions and their arithmetic.
//
// A lattice position (`L_n`) is the vector of integer exponents of a ratio over the primes of `primes`;
// element 0 counts octaves. Missing trailing exponents are 0, so {}, {0} and {0, 0} all mean 1/1.
// Every function here is stateless and safe on any thread.
#include <array>
#include <ostream>
#include <string>
#include <vector>

constexpr int N_primes = 8;  // the longest lattice position anywhere in the system

inline constexpr std::array<int, N_primes> primes = {2, 3, 5, 7, 11, 13, 17, 19};
// Controllers carrying exponent i of a position code.
inline constexpr std::array<unsigned char, N_primes> code_Midi_Ln = {21, 22, 23, 24, 53, 54, 55, 56};
extern const std::array<double, N_primes> X_p;    // 12*log2(p): one step along prime p, in semitones
extern const std::array<double, N_primes> Dis_p;  // ln(p): the dissonance weight of one step

// A fraction a/b, the other form of a lattice position.
struct AB {
  int a = 1;
  int b = 1;
};

// Sum and difference, trimmed of trailing zeros down to one element ({} + {} stays {}).
std::vector<int> operator+(const std::vector<int>& a, const std::vector<int>& b);
std::vector<int> operator-(const std::vector<int>& a, const std::vector<int>& b);
// The same results written into `a`, reusing its storage: the audio thread's form.
void Add_in_place(std::vector<int>& a, const std::vector<int>& b);
void Sub_in_place(std::vector<int>& a, const std::vector<int>& b);

std::vector<int> Min(const std::vector<int>& a, const std::vector<int>& b);  // component-wise
std::vector<int> Max(const std::vector<int>& a, const std::vector<int>& b);

// 1 when a and b differ at most in their octaves. Pads the shorter one with zeros in place.
int Is_equal_mod_0(std::vector<int>& a, std::vector<int>& b);

double Pitch_x(const std::vector<int>& L_n);  // interval in semitones
double Dis(const std::vector<int>& L_n);      // sum of |exponent| * ln p
// Dis(a - b) without building the difference.
double Dis_diff(const std::vector<int>& a, const std::vector<int>& b);

// The fraction of a position. Longer than `primes`: 1/1. A numerator or denominator beyond the 32-bit
// range: 0/0, which no position has. Both cases print an error line.
AB Convert_Ln_to_AB(const std::vector<int>& L_n);
std::ostream& operator<<(std::ostream& os, const AB& f);

// 1 when value >= 1 is a product of the first n primes only (n = 0: any value; n < 0: only 1).
int decomp(int value, int n);

// Text splitting for the file readers.
std::vector<std::string> Decompose(std::string s, char sep);
std::vector<std::string> Decompose3(std::string s, std::string sep);  // sep must not be empty
void Enleve_espaces(std::string& s);                                   // trims blanks and tabs
