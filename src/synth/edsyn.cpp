/*
 * Turns the user's instrument choice into MIDI messages waiting in L_midi_messages. The selection
 * steps are forwarded to the shared cascade, which works on this object's lists and indices and
 * comes back through the Refresh_ hooks and Send_selection. A whole selection replaces the queue,
 * while single controller and program changes are merged into it; both happen under
 * mtx_L_midi_messages, which whoever drains the list must hold as well.
 */
#include "synth/edsyn.h"

#include <iostream>

#include "synth/instrument_selection.h"
#include "synth/midi_message.h"
#include "synth/selector_hub.h"
#include "synth/sound_list_synthe_brenk.h"

EdSyn::EdSyn(Processor* processor)
    : p_processor(processor),
      L_instruments_synthe_brenk(Copy_instrument_table(L_instruments_synthe_brenk_, N_instruments_synthe_brenk_)) {}

// A message of the same kind already waiting (same status byte and, for a controller, the same
// controller number) is superseded in place; the synthesizer ends in the same state.
void EdSyn::Queue(std::vector<unsigned char> message) {
  // A program change matches on its status byte alone, so the latest program per channel wins. A
  // new value for controller 7 on channel 0 overwrites the waiting one, while controller 91 keeps
  // its own entry. The message must not be empty, as its first byte is read at once.
  const bool controller = (message[0] & 0xF0) == 0xB0;
  std::lock_guard<std::mutex> lock(mtx_L_midi_messages);
  for (std::vector<unsigned char>& queued : L_midi_messages)
    if (queued.size() == message.size() && queued[0] == message[0] && (!controller || queued[1] == message[1])) {
      queued = std::move(message);
      return;
    }
  L_midi_messages.push_back(std::move(message));
}

// Leaves the choix_ fields alone, so the next whole selection sends the levels held there, not
// this value.
void EdSyn::Control_Change(int channel, int controller, int value) {
  if (verbose) std::cout << " EdSyn::Control_Change()\n";
  Queue(Controller_message(channel, controller, value));
  if (verbose) std::cout << "end of  EdSyn::Control_Change()\n";
}

void EdSyn::Program_Change(int channel, int program) {
  if (verbose) std::cout << "EdSyn::Program_Change() ch=" << channel << " number=" << program << '\n';
  Queue(Program_message(channel, program));
  if (verbose) std::cout << "End of EdSyn::Program_Change()\n";
}

void EdSyn::Selection_instrument_to_Lbank() { Selector_to_Lbank(*this); }
void EdSyn::Selection_instrument_bank_to_Lcategory(const std::string& bank) {
  Selector_bank_to_Lcategory(*this, bank);
}
void EdSyn::Selection_instrument_category_to_Lnames(const std::string& bank, const std::string& category) {
  Selector_category_to_Lnames(*this, bank, category);
}
void EdSyn::af_choix_bank() { Selector_af_choix_bank(*this); }
void EdSyn::af_choix_category() { Selector_af_choix_category(*this); }
void EdSyn::af_choix_name() { Selector_af_choix_name(*this); }
// Numbers that match no row leave the lists and indices as they are and queue nothing.
void EdSyn::af_choix_PC() { Selector_af_choix_PC(*this); }

// No bank control exists for the internal synthesizer.
void EdSyn::Refresh_choix_category() { Hub_call(&selector_hub_ops::Met_a_jour_EdSyn_choix_category, p_com); }
void EdSyn::Refresh_choix_name() { Hub_call(&selector_hub_ops::Met_a_jour_EdSyn_choix_name, p_com); }
void EdSyn::Refresh_choix_numbers() { Hub_call(&selector_hub_ops::Met_a_jour_EdSyn_choix_PC, p_com); }

// The whole selection replaces whatever was waiting, in one holding of the lock, so the synthesizer
// never receives half of one choice followed by another.
void EdSyn::Send_selection() {
  Queue_selection();
  Apply_views_range();
}

void EdSyn::Queue_selection() {
  // Built before locking, so the lock covers just the swap; the old messages are freed after its
  // release, since selection outlives lock.
  std::vector<std::vector<unsigned char>> selection = Selection_messages();
  std::lock_guard<std::mutex> lock(mtx_L_midi_messages);
  L_midi_messages.swap(selection);
}

void EdSyn::Apply_views_range() {
  int o_min = 0, o_max = 0;
  if (!Views_octave_range_of_program(choix_PC, o_min, o_max)) return;
  if (selector_hub && selector_hub->Set_views_octave_range)
    selector_hub->Set_views_octave_range(p_processor, o_min, o_max);
  Hub_call(&selector_hub_ops::Met_a_jour_Tunplot_o_min, p_com);
}

std::vector<std::vector<unsigned char>> EdSyn::Selection_messages() const {
  std::vector<std::vector<unsigned char>> selection = Program_messages();
  // Three instrument messages and four levels per channel make 112, the levels following all 48
  // instrument messages.
  selection.reserve(16 * 7);
  for (int ch = 0; ch < 16; ++ch) {
    selection.push_back(Controller_message(ch, 7, choix_volume));
    selection.push_back(Controller_message(ch, 91, choix_reverb));
    selection.push_back(Controller_message(ch, 93, choix_chorus));
    selection.push_back(Controller_message(ch, 92, choix_sature));
  }
  return selection;
}

std::vector<std::vector<unsigned char>> EdSyn::Program_messages() const {
  std::vector<std::vector<unsigned char>> program;
  program.reserve(16 * 3);
  for (int ch = 0; ch < 16; ++ch) {
    // Bank select must precede the program change, which makes the new bank take effect. choix_PC
    // counts from 1, so 121 goes out as 120.
    program.push_back(Controller_message(ch, 0, choix_MSB));
    program.push_back(Controller_message(ch, 32, choix_LSB));
    program.push_back(Program_message(ch, choix_PC - 1));
  }
  return program;
}

bool Views_octave_range_of_program(int program, int& o_min, int& o_max) {
  struct Range { int first, last, o_min, o_max; };
  // Bounds are inclusive: 76 falls in 74..81 and gives octaves 4 to 8, while 8 matches nothing and
  // leaves both outputs untouched.
  static const Range ranges[] = {{1, 7, 2, 8}, {9, 9, 2, 9}, {34, 35, 3, 5}, {74, 81, 4, 8}, {121, 124, 2, 9}};
  for (const Range& r : ranges)
    if (program >= r.first && program <= r.last) {
      o_min = r.o_min;
      o_max = r.o_max;
      return true;
    }
  return false;
}
