#include "tuning/midiseq.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "tuning/STL.h"

namespace {
constexpr unsigned char terminator = 112;
}

std::vector<unsigned char> convert_Ln_to_MIDIseq(const std::vector<int>& L_n) {
  std::vector<unsigned char> bytes;
  for (const int e : L_n) {
    bytes.push_back(e < 0 ? 1 : 0);
    // The magnitude as unsigned: INT_MIN has none in int.
    for (std::uint32_t m = e < 0 ? 0u - std::uint32_t(e) : std::uint32_t(e); m > 0; m /= 64) bytes.push_back(m % 64);
    bytes.push_back(terminator);
  }
  return bytes;
}

std::vector<int> convert_MIDIseq_to_Ln(const std::vector<unsigned char>& bytes, std::ostream& out) {
  std::vector<int> L_n;
  bool sign_expected = true;
  int s = 1;
  std::int64_t v = 0;
  int k = 0;             // digit index, stops counting once a digit can no longer fit
  bool limited = false;  // the magnitude reached INT_MAX: later digits are ignored
  for (const unsigned char b : bytes) {
    if (sign_expected) {
      v = 0, k = 0, limited = false;
      if (b == 0)
        s = 1;
      else if (b == 1)
        s = -1;
      else
        out << "error in convert_MIDIseq_to_Ln(), sign = " << char(b) << "? should be 0,1" << std::endl;
      sign_expected = false;
      continue;
    }
    if (b == terminator) {
      L_n.push_back(int(s * v));
      sign_expected = true;
      continue;
    }
    if (!limited && b != 0) {
      // 64^k * b fits in 64 bits for k <= 6, and anything from k = 6 on passes INT_MAX.
      v = k < 6 ? v + (std::int64_t(b) << (6 * k)) : std::int64_t(INT_MAX) + 1;
      if (v > INT_MAX) {
        v = INT_MAX;
        limited = true;
        out << "error in convert_MIDIseq_to_Ln(), magnitude beyond " << INT_MAX << ", limited to it" << std::endl;
      }
    }
    if (k < 6) ++k;
  }
  return L_n;
}

void Test_convert_MIDIseq(std::ostream& out) {
  const std::vector<int> L_n = {-4, 3, -2, 1, 1000, -2000, 12345678};
  out << "For the test, the next two list should be identical" << std::endl;
  out << "Ln=" << L_n << std::endl;
  const std::vector<int> L_n2 = convert_MIDIseq_to_Ln(convert_Ln_to_MIDIseq(L_n), out);
  out << "Ln2=" << L_n2 << std::endl;
}
