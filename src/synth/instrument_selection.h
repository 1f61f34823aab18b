#pragma once
// The selection cascade shared by the internal (EdSyn) and external (Midi) instrument selectors: the
// distinct banks of a table, the categories of a bank and the names of a bank and category, each in
// order of first appearance, and the first row matching either the texts or the MIDI numbers.
// Duplicates therefore resolve to their first row. Texts compare exactly.
//
// The Selector_ templates hold the cascade itself. A selector S provides the fields Lbank, choix_bank,
// Lcategory, choix_category, Lnames, choix_name, choix_MSB, choix_LSB, choix_PC and verbose,
// S::trace_name for its trace lines, Table() (null when no table is chosen: every step is then a no-op),
// the refreshes Refresh_choix_category(), Refresh_choix_name(), Refresh_choix_numbers(), its own
// af_choix_bank(), af_choix_category(), af_choix_name() and Send_selection(), which queues the messages
// of the instrument held in choix_MSB, choix_LSB and choix_PC.
#include <iostream>
#include <string>
#include <vector>

#include "synth/instrument_row.h"

using Instrument_table = std::vector<Instrument_row>;

void Distinct_banks(const Instrument_table& table, std::vector<std::string>& out);
void Distinct_categories(const Instrument_table& table, const std::string& bank, std::vector<std::string>& out);
void Distinct_names(const Instrument_table& table, const std::string& bank, const std::string& category,
                    std::vector<std::string>& out);
const Instrument_row* Find_instrument(const Instrument_table& table, const std::string& bank,
                                      const std::string& category, const std::string& name);
const Instrument_row* Find_instrument(const Instrument_table& table, int MSB, int LSB, int PC);
int Index_of(const std::vector<std::string>& list, const std::string& text);  // -1 when absent

inline bool Valid_index(const std::vector<std::string>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size());
}

template <class S>
bool Selector_indices_valid(const S& s) {
  return Valid_index(s.Lbank, s.choix_bank) && Valid_index(s.Lcategory, s.choix_category) &&
         Valid_index(s.Lnames, s.choix_name);
}

template <class S>
void Selector_to_Lbank(S& s) {
  const Instrument_table* table = s.Table();
  if (!table) return;
  if (s.verbose) std::cout << S::trace_name << "::Selection_instrument_to_Lbank()\n";
  Distinct_banks(*table, s.Lbank);
  if (s.verbose) std::cout << "end of " << S::trace_name << "::Selection_instrument_to_Lbank()\n";
}

template <class S>
void Selector_bank_to_Lcategory(S& s, const std::string& bank) {
  const Instrument_table* table = s.Table();
  if (!table) return;
  if (s.verbose) std::cout << S::trace_name << "::Selection_instrument_bank_to_Lcategory()\n";
  Distinct_categories(*table, bank, s.Lcategory);
  if (s.verbose) std::cout << " end of " << S::trace_name << "::Selection_instrument_bank_to_Lcategory()\n";
}

template <class S>
void Selector_category_to_Lnames(S& s, const std::string& bank, const std::string& category) {
  const Instrument_table* table = s.Table();
  if (!table) return;
  if (s.verbose)
    std::cout << S::trace_name << "::Selection_instrument_category_to_Lnames(),\n"
              << "bank = " << bank << " category = " << category << '\n';
  Distinct_names(*table, bank, category, s.Lnames);
  if (s.verbose) std::cout << "Fin de " << S::trace_name << "::Selection_instrument_category_to_Lnames(),\n";
}

template <class S>
void Selector_af_choix_bank(S& s) {
  if (!s.Table()) return;
  if (s.verbose) std::cout << ' ' << S::trace_name << "::af_choix_bank()\n";
  if (!Selector_indices_valid(s)) return;
  Selector_bank_to_Lcategory(s, s.Lbank[s.choix_bank]);
  if (!Valid_index(s.Lcategory, s.choix_category)) s.choix_category = 0;
  s.Refresh_choix_category();
  s.af_choix_category();
  if (s.verbose) std::cout << "end of  " << S::trace_name << "::af_choix_bank()\n";
}

template <class S>
void Selector_af_choix_category(S& s) {
  if (!s.Table()) return;
  if (s.verbose) std::cout << ' ' << S::trace_name << "::af_choix_category()\n";
  if (!Selector_indices_valid(s)) return;
  Selector_category_to_Lnames(s, s.Lbank[s.choix_bank], s.Lcategory[s.choix_category]);
  if (!Valid_index(s.Lnames, s.choix_name)) s.choix_name = 0;
  s.Refresh_choix_name();
  s.af_choix_name();
  if (s.verbose) std::cout << "end of  " << S::trace_name << "::af_choix_category()\n";
}

template <class S>
void Selector_af_choix_name(S& s) {
  const Instrument_table* table = s.Table();
  if (!table) return;
  if (s.verbose)
    std::cout << ' ' << S::trace_name << "::af_choix_name()\n"
              << "choix_category=" << s.choix_category << " choix_name=" << s.choix_name << '\n';
  if (!Selector_indices_valid(s)) return;
  const std::string& bank = s.Lbank[s.choix_bank];
  const std::string& category = s.Lcategory[s.choix_category];
  const std::string& name = s.Lnames[s.choix_name];
  if (s.verbose)
    std::cout << S::trace_name << "::Selection_instrument_bcn_to_MSB_LSB_PC()\n"
              << " bank=" << bank << " category=" << category << " name=" << name << '\n';
  const Instrument_row* row = Find_instrument(*table, bank, category, name);
  if (!row) return;
  if (row->MSB != s.choix_MSB || row->LSB != s.choix_LSB || row->PC != s.choix_PC) {
    s.choix_MSB = row->MSB;
    s.choix_LSB = row->LSB;
    s.choix_PC = row->PC;
    s.Refresh_choix_numbers();
  }
  if (s.verbose)
    std::cout << "BankSelect_and_Program_Change()\n"
              << "  MSB=" << s.choix_MSB << " LSB=" << s.choix_LSB << " PC=" << s.choix_PC << '\n';
  s.Send_selection();
  if (s.verbose) std::cout << "fin de  " << S::trace_name << "::af_choix_name()\n";
}

template <class S>
void Selector_af_choix_PC(S& s) {
  const Instrument_table* table = s.Table();
  if (!table) return;
  if (s.verbose)
    std::cout << S::trace_name << "::Selection_instrument_MSB_LSB_PC_to_bcn()\n"
              << " MSB=" << s.choix_MSB << " LSB=" << s.choix_LSB << " PC=" << s.choix_PC << '\n';
  const Instrument_row* row = Find_instrument(*table, s.choix_MSB, s.choix_LSB, s.choix_PC);
  if (!row) return;
  Selector_to_Lbank(s);
  const int bank = Index_of(s.Lbank, row->bank);
  Selector_bank_to_Lcategory(s, row->bank);
  const int category = Index_of(s.Lcategory, row->category);
  Selector_category_to_Lnames(s, row->bank, row->category);
  s.choix_bank = bank;
  s.choix_category = category;
  s.choix_name = Index_of(s.Lnames, row->name);
  s.af_choix_bank();
}
