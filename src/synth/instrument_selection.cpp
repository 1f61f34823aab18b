/*
 * Scans a table from its first row to build the selectors' lists and to find rows; nothing is
 * sorted or cached. The lists are cleared and refilled, so indices held into them must be checked
 * again afterwards. Returned rows point into the table and last only while it is unchanged.
 */
#include "synth/instrument_selection.h"

#include <algorithm>

int Index_of(const std::vector<std::string>& list, const std::string& text) {
  auto it = std::find(list.begin(), list.end(), text);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Keeps the first occurrence: banks A, B, A give A, B.
static void Append_distinct(std::vector<std::string>& out, const std::string& text) {
  if (Index_of(out, text) < 0) out.push_back(text);
}

void Distinct_banks(const Instrument_table& table, std::vector<std::string>& out) {
  out.clear();
  for (const Instrument_row& r : table) Append_distinct(out, r.bank);
}

// The bank text must not lie in out, which is cleared before the comparisons; a bank found in no
// row leaves out empty.
void Distinct_categories(const Instrument_table& table, const std::string& bank, std::vector<std::string>& out) {
  out.clear();
  for (const Instrument_row& r : table)
    if (r.bank == bank) Append_distinct(out, r.category);
}

void Distinct_names(const Instrument_table& table, const std::string& bank, const std::string& category,
                    std::vector<std::string>& out) {
  out.clear();
  for (const Instrument_row& r : table)
    if (r.bank == bank && r.category == category) Append_distinct(out, r.name);
}

const Instrument_row* Find_instrument(const Instrument_table& table, const std::string& bank,
                                      const std::string& category, const std::string& name) {
  for (const Instrument_row& r : table)
    if (r.bank == bank && r.category == category && r.name == name) return &r;
  return nullptr;
}

const Instrument_row* Find_instrument(const Instrument_table& table, int MSB, int LSB, int PC) {
  for (const Instrument_row& r : table)
    if (r.MSB == MSB && r.LSB == LSB && r.PC == PC) return &r;
  return nullptr;
}
