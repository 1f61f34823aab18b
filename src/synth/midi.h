#pragma once
// Control of a synthesizer listening to the plug-in's MIDI output: the user picks the synthesizer, then
// a bank, a category and a name from its built-in tone list, or the bank-select and program numbers
// directly; the choice becomes bank select, program change and seven controllers on the sixteen
// channels. The list is drained by the block loop as the source "midi" and passes the note treatment.
#include <mutex>
#include <string>
#include <vector>

#include "synth/instrument_row.h"

class Com;

class Midi {
public:
  Midi();

  Com* p_com = nullptr;  // the GUI hub while the editor is open

  std::vector<std::vector<unsigned char>> L_midi_messages;
  std::mutex mtx_L_midi_messages;

  std::vector<Instrument_row> L_instruments_synthe_brenk;  // choice 1
  std::vector<Instrument_row> L_instruments_fp7;           // choice 2
  std::vector<Instrument_row> L_instruments_integra7;      // choice 3
  std::vector<std::string> L_synthe{"none", "Brenk midisyn", "Roland FP7", "Roland Integra7"};
  int choix_synthe = 0;
  std::vector<std::string> Lbank{"--"};
  int choix_bank = 0;
  std::vector<std::string> Lcategory{"--"};
  int choix_category = 0;
  std::vector<std::string> Lnames{"--"};
  int choix_name = 0;
  int choix_MSB = 0;   // controller 0
  int choix_LSB = 0;   // controller 32
  int choix_PC = 1;    // 1..128; the program-change byte is one less
  int choix_volume = 80;        // controller 7
  int choix_reverb = 100;       // controller 91
  int choix_chorus = 127;       // controller 93
  int choix_sature = 0;         // controller 92
  int choix_vibrato_rate = 0;   // controller 76
  int choix_vibrato_depth = 0;  // controller 77
  int choix_vibrato_delay = 0;  // controller 78
  int verbose = 0;

  void Control_Change(int channel, int controller, int value);
  void Program_Change(int channel, int program);
  void af_choix_synthe();
  // The lists of the chosen synthesizer for the stored bank, category and name (each kept when it lies
  // in its list), its controls enabled by the choice, and that instrument queued: an editor opening on a
  // restored choice.
  void Apply_synthe();
  void Selection_instrument_to_Lbank();
  void Selection_instrument_bank_to_Lcategory(const std::string& bank);
  void Selection_instrument_category_to_Lnames(const std::string& bank, const std::string& category);
  void af_choix_bank();
  void af_choix_category();
  void af_choix_name();
  void af_choix_PC();
  // Sets the pitch-bend range of every channel to the +-2 semitones on which the note bends are scaled.
  void Calibrate_pitch_bend();

  // The controllers of the pitch-bend range setting (registered parameter number 101/100, data entry
  // 6/38). The note treatment passes them unchanged from this list only, so the calibration reaches
  // the synthesizer; from any other source they keep their ordinary treatment.
  static bool Is_pitch_bend_range_controller(int controller) {
    return controller == 101 || controller == 100 || controller == 6 || controller == 38;
  }
  // The seven sound controllers of a choice (volume, reverb, chorus, saturation, vibrato rate, depth and
  // delay): set per channel by the selector, so they keep their channel like the range setting.
  static bool Is_sound_controller(int controller) {
    return controller == 7 || controller == 91 || controller == 93 || controller == 92 || controller == 76 ||
           controller == 77 || controller == 78;
  }
  // What the note treatment passes unchanged, on its channel, from this list.
  static bool Passes_treatment(int controller) {
    return Is_pitch_bend_range_controller(controller) || Is_sound_controller(controller);
  }

  // The cascade's hooks (see synth/instrument_selection.h).
  static constexpr const char* trace_name = "Midi";
  const std::vector<Instrument_row>* Table() const;  // null for "none"
  void Refresh_choix_category();
  void Refresh_choix_name();
  void Refresh_choix_numbers();
  void Send_selection();
};
