/*
 * Builds selector-owned rows from a constant table; the braces fill fields by position, so
 * Instrument_row's field order matters.
 */
#include "synth/instrument_row.h"

std::vector<Instrument_row> Copy_instrument_table(const Instrument_row_c* rows, std::size_t n) {
  std::vector<Instrument_row> table;
  table.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Instrument_row_c& r = rows[i];
    table.push_back({r.bank, r.group, r.number, r.name, r.MSB, r.LSB, r.PC, r.category});
  }
  return table;
}
