#pragma once
// One instrument of a tone list: the texts that the selectors cascade over (bank, category, name)
// and the MIDI numbers that select it on the synthesizer.
#include <cstddef>
#include <string>
#include <vector>

// A row as compiled into the constant tables: plain data, no start-up cost.
struct Instrument_row_c {
  const char* bank;      // "--" where the synthesizer has a single bank
  const char* group;     // sound group inside the bank ("--" where none); carried, never searched
  int number;            // the maker's number in its group or category; carried, never searched
  const char* name;
  int MSB;               // bank select, controller 0
  int LSB;               // bank select, controller 32
  int PC;                // program 1..128; the program-change byte is PC - 1
  const char* category;
};

// A selector's own copy of a row, with owned texts.
struct Instrument_row {
  std::string bank;
  std::string group;
  int number = 0;
  std::string name;
  int MSB = 0;
  int LSB = 0;
  int PC = 1;
  std::string category;
};

// Copies a constant table row by row, in table order.
std::vector<Instrument_row> Copy_instrument_table(const Instrument_row_c* rows, std::size_t n);
