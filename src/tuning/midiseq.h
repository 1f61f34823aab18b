#pragma once
// The lattice-position byte code: per exponent a sign byte (0 or 1), the base-64 digits of its magnitude
// lowest first, then the terminator 112. Every byte is below 128.
#include <ostream>
#include <vector>

std::vector<unsigned char> convert_Ln_to_MIDIseq(const std::vector<int>& L_n);
// Bytes after the last terminator form no exponent. A sign byte other than 0 or 1 keeps the previous sign;
// a magnitude beyond 2^31 - 1 stops there. Each fault writes an error line on `out`.
std::vector<int> convert_MIDIseq_to_Ln(const std::vector<unsigned char>& bytes, std::ostream& out);
// The self-test of the position page: a position, encoded and decoded, both written on `out`.
void Test_convert_MIDIseq(std::ostream& out);
