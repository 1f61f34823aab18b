/*
 * Turns the choice of a synthesizer and instrument into MIDI messages appended to L_midi_messages.
 * Table() gives the instrument list of the current choice, and the selector functions, handed this
 * object, work down from bank to category to name. Apply_synthe starts that descent; the Refresh
 * methods update the editor's controls and Send_selection queues the result. Each append holds
 * mtx_L_midi_messages, because the list is shared with the code that drains it.
 */
#include "synth/midi.h"

#include <iostream>
#include <iterator>

#include "synth/instrument_selection.h"
#include "synth/midi_message.h"
#include "synth/selector_hub.h"
#include "synth/sound_list_roland_fp_7F.h"
#include "synth/sound_list_roland_integra_7.h"
#include "synth/sound_list_synthe_brenk.h"

Midi::Midi()
    : L_instruments_synthe_brenk(Copy_instrument_table(L_instruments_synthe_brenk_, N_instruments_synthe_brenk_)),
      L_instruments_fp7(Copy_instrument_table(L_instruments_fp7_, N_instruments_fp7_)),
      L_instruments_integra7(Copy_instrument_table(L_instruments_integra7_, N_instruments_integra7_)) {}

// The pointer refers to a member, so it lives as long as this object. Null also serves as the test
// for no usable synthesizer.
const std::vector<Instrument_row>* Midi::Table() const {
  switch (choix_synthe) {
    case 1: return &L_instruments_synthe_brenk;
    case 2: return &L_instruments_fp7;
    case 3: return &L_instruments_integra7;
    default: return nullptr;  // "none", or a stored choice this version does not know
  }
}

// The channel must be 0 to 15, since it is added to the status byte: 16 would turn 0xB0 into 0xC0,
// a program change.
void Midi::Control_Change(int channel, int controller, int value) {
  if (verbose) std::cout << " Midi::Control_Change()\n";
  std::vector<unsigned char> message = Controller_message(channel, controller, value);
  {
    // The message is built before locking, so the mutex is held just for the append.
    std::lock_guard<std::mutex> lock(mtx_L_midi_messages);
    L_midi_messages.push_back(std::move(message));
  }
  if (verbose) std::cout << "end of  Midi::Control_Change()\n";
}

// Takes the program as sent on the wire, counted from 0, unlike choix_PC.
void Midi::Program_Change(int channel, int program) {
  if (verbose) std::cout << "Midi::Program_Change() ch=" << channel << " number=" << program << '\n';
  std::vector<unsigned char> message = Program_message(channel, program);
  {
    std::lock_guard<std::mutex> lock(mtx_L_midi_messages);
    L_midi_messages.push_back(std::move(message));
  }
  if (verbose) std::cout << "End of Midi::Program_Change()\n";
}

// A new synthesizer restarts the choice at the first instrument of its list; "none" only disables the
// selection controls and keeps the lists, indices and numbers as they were.
void Midi::af_choix_synthe() {
  if (Table()) choix_bank = choix_category = choix_name = 0;
  Apply_synthe();
}

void Midi::Apply_synthe() {
  if (!Table()) {
    Hub_call(&selector_hub_ops::Enable_Midi_selection, p_com, false);
    return;
  }
  Hub_call(&selector_hub_ops::Enable_Midi_selection, p_com, true);
  // The bank list has to belong to the new synthesizer before its control is refreshed and the
  // bank step runs on it.
  Selection_instrument_to_Lbank();
  Hub_call(&selector_hub_ops::Met_a_jour_Midi_choix_bank, p_com);
  af_choix_bank();
}

void Midi::Selection_instrument_to_Lbank() { Selector_to_Lbank(*this); }
void Midi::Selection_instrument_bank_to_Lcategory(const std::string& bank) {
  Selector_bank_to_Lcategory(*this, bank);
}
void Midi::Selection_instrument_category_to_Lnames(const std::string& bank, const std::string& category) {
  Selector_category_to_Lnames(*this, bank, category);
}
void Midi::af_choix_bank() { Selector_af_choix_bank(*this); }
void Midi::af_choix_category() { Selector_af_choix_category(*this); }
void Midi::af_choix_name() { Selector_af_choix_name(*this); }
void Midi::af_choix_PC() { Selector_af_choix_PC(*this); }

void Midi::Refresh_choix_category() { Hub_call(&selector_hub_ops::Met_a_jour_Midi_choix_category, p_com); }
void Midi::Refresh_choix_name() { Hub_call(&selector_hub_ops::Met_a_jour_Midi_choix_name, p_com); }
void Midi::Refresh_choix_numbers() {
  Hub_call(&selector_hub_ops::Met_a_jour_Midi_choix_MSB, p_com);
  Hub_call(&selector_hub_ops::Met_a_jour_Midi_choix_LSB, p_com);
  Hub_call(&selector_hub_ops::Met_a_jour_Midi_choix_PC, p_com);
}

// Queues 160 messages: 16 channels times 3, then 16 times 7. The lock is taken per message, so a
// drain may fall between two of them, but their order holds.
void Midi::Send_selection() {
  for (int ch = 0; ch < 16; ++ch) {
    // Bank select goes first because a synthesizer applies it at the next program change.
    Control_Change(ch, 0, choix_MSB);
    Control_Change(ch, 32, choix_LSB);
    // A choix_PC of 74 is sent as 73; 0 would become the byte 255, which is not a data byte.
    Program_Change(ch, choix_PC - 1);
  }
  for (int ch = 0; ch < 16; ++ch) {
    Control_Change(ch, 7, choix_volume);
    Control_Change(ch, 91, choix_reverb);
    Control_Change(ch, 93, choix_chorus);
    Control_Change(ch, 92, choix_sature);
    Control_Change(ch, 76, choix_vibrato_rate);
    Control_Change(ch, 77, choix_vibrato_depth);
    Control_Change(ch, 78, choix_vibrato_delay);
  }
}

// Registered parameter 0 (pitch-bend sensitivity) = 2 semitones 0 cents, in one holding of the lock so
// that no channel's four controllers are split across blocks.
void Midi::Calibrate_pitch_bend() {
  std::vector<std::vector<unsigned char>> setting;
  setting.reserve(64);
  for (int ch = 0; ch < 16; ++ch) {
    // Controllers 101 and 100 select the parameter, so they must precede the data entry on 6 and
    // 38.
    setting.push_back(Controller_message(ch, 101, 0));
    setting.push_back(Controller_message(ch, 100, 0));
    setting.push_back(Controller_message(ch, 6, 2));
    setting.push_back(Controller_message(ch, 38, 0));
  }
  std::lock_guard<std::mutex> lock(mtx_L_midi_messages);
  L_midi_messages.insert(L_midi_messages.end(), std::make_move_iterator(setting.begin()),
                         std::make_move_iterator(setting.end()));
}
