#pragma once
// The internal synthesizer's instrument selector: the user picks a category and a name from the
// synthesizer's sound list, or a program number, and the choice becomes bank-select, program-change
// and controller messages on the sixteen channels, queued for the block loop, which hands them
// straight to the synthesizer. Some instrument families also set the octave range of the note views.
#include <mutex>
#include <string>
#include <vector>

#include "synth/instrument_row.h"

class Com;
class Processor;

class EdSyn {
public:
  explicit EdSyn(Processor* processor);

  Com* p_com = nullptr;  // the GUI hub while the editor is open
  Processor* p_processor;  // reaches the pitch view and the lattice view

  // Messages for the internal synthesizer. Only the latest complete selection is kept, followed by at
  // most one message per channel and controller: the list stays bounded while no synthesizer drains it
  // (before the host's prepare call, in the edition without the internal synthesizer) and what it holds
  // still sets the synthesizer as the user last chose once it starts.
  std::vector<std::vector<unsigned char>> L_midi_messages;
  std::mutex mtx_L_midi_messages;

  std::vector<Instrument_row> L_instruments_synthe_brenk;
  std::vector<std::string> Lbank{"--"};
  int choix_bank = 0;
  std::vector<std::string> Lcategory{"--"};
  int choix_category = 0;
  std::vector<std::string> Lnames{"--"};
  int choix_name = 0;
  int choix_MSB = 0;
  int choix_LSB = 0;
  int choix_PC = 121;  // "sinus"
  int choix_volume = 127;  // controller 7
  int choix_reverb = 100;  // controller 91
  int choix_chorus = 127;  // controller 93
  int choix_sature = 0;    // controller 92
  int verbose = 0;

  void Control_Change(int channel, int controller, int value);
  void Program_Change(int channel, int program);
  void Selection_instrument_to_Lbank();
  void Selection_instrument_bank_to_Lcategory(const std::string& bank);
  void Selection_instrument_category_to_Lnames(const std::string& bank, const std::string& category);
  void af_choix_bank();
  void af_choix_category();
  void af_choix_name();
  void af_choix_PC();

  // The cascade's hooks (see synth/instrument_selection.h).
  static constexpr const char* trace_name = "EdSyn";
  const std::vector<Instrument_row>* Table() const { return &L_instruments_synthe_brenk; }
  void Refresh_choix_category();
  void Refresh_choix_name();
  void Refresh_choix_numbers();
  void Send_selection();
  // The same selection queued for the synthesizer alone, leaving the views' octave range (a state load).
  void Queue_selection();
  // The note views take the octave range of the chosen program, when it has one (hub or not).
  void Apply_views_range();
  // The messages that set a synthesizer to the current choice on all sixteen channels: the instrument
  // (bank select and program) and then its levels.
  std::vector<std::vector<unsigned char>> Selection_messages() const;
  std::vector<std::vector<unsigned char>> Program_messages() const;

private:
  void Queue(std::vector<unsigned char> message);
};

// The octave range that the note views take for a program, when the program has one.
bool Views_octave_range_of_program(int program, int& o_min, int& o_max);
