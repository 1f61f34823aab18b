#include "state/parameters.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <utility>

#include "gui/set_from_data.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "processor/pitch.h"
#include "display/netplot.h"
#include "display/tunplot.h"
#include "state/list_check.h"
#include "state/state_attributes.h"
#include "state/state_attributes_reader.h"
#include "synth/edsyn.h"
#include "synth/midi.h"
#include "tuning/STL.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"
#include "utils/log.h"

// A state read and checked, ready to apply: one value per row of the attribute table.
struct Loaded_state {
  std::vector<double> numbers;
  std::vector<std::string> texts;
  bool temperaments_ok = false, chords_ok = false;
  std::vector<std::string> temperament_names, chord_names;
  std::vector<std::vector<std::vector<int>>> temperaments;
  std::vector<std::vector<Note>> chords;
  std::string refusals;  // what the user is told: the lists refused, the values brought into range
  // The host parameters that took their loaded setting when the load was made: from then on each one
  // holds the newest value, the load's or the host's own later change.
  bool host_holds[5] = {};
};

namespace {

// The settings of the five host parameters, in index order.
const char* const host_keys[5] = {"Tuning_leader", "Tuning_i_dim", "Tuning_N_keys", "EdSyn_choix_PC", "Midi_choix_PC"};

std::size_t Row_of(const char* key) {
  const State_attribute* row = Find_state_attribute(key);
  return row ? std::size_t(row - State_attributes().data()) : State_attributes().size();
}

// One names-and-entries pair: both read and checked, or the pair is refused and the lists stay.
template <class Entries, class Read, class Check>
bool Read_pair(const std::string& names_text, const std::string& entries_text, std::vector<std::string>& names,
               Entries& entries, Read read, Check check, const char* what, std::string& refusals) {
  if (names_text.empty() && entries_text.empty()) return false;  // a state without lists keeps them
  std::istringstream is(names_text);
  const char* refused = nullptr;
  if (!(is >> names) || !read(entries_text, entries))
    refused = "a list text is cut short or announces more than 1000 entries";
  else
    refused = check(names, entries);
  if (refused == nullptr) return true;
  refusals += std::string("\n") + what + " not loaded: " + refused;
  return false;
}

bool Parse_state(const void* data, int size, const std::vector<std::string>& constructed, Loaded_state& state) {
  State_element xml;
  const char* refused = nullptr;
  if (!Read_state_element(data, size, xml, refused)) {
    logx(1, "Parameters::Load_parameters: %s, ignored", refused);
    return false;
  }
  if (!juce::String::fromUTF8(xml.tag.c_str()).equalsIgnoreCase("Params")) {
    logx(1, "Parameters::Load_parameters: the saved state is not a Params element, ignored");
    return false;
  }
  const auto& rows = State_attributes();
  state.numbers.assign(rows.size(), 0.0);
  state.texts.assign(rows.size(), std::string());
  std::string clamped;
  const std::string empty;
  for (std::size_t r = 0; r < rows.size(); r++) {
    const State_attribute& row = rows[r];
    const std::string* found = xml.Find(row.key);
    const bool present = found != nullptr;
    const std::string& value = present ? *found : empty;
    switch (row.type) {
      case Attribute_type::I:
      case Attribute_type::D: {
        const double read = !present ? row.default_number
                            : row.type == Attribute_type::I ? Read_integer(value)
                                                            : juce::String::fromUTF8(value.c_str()).getDoubleValue();
        state.numbers[r] = Loaded_number(row, read);
        if (present && state.numbers[r] != read) clamped += std::string(clamped.empty() ? "" : ", ") + row.key;
        break;
      }
      case Attribute_type::S:
        state.texts[r] = present ? value : row.default_text ? row.default_text : constructed[r];
        break;
      case Attribute_type::L:
        state.texts[r] = value;
        break;
    }
  }
  auto text_of = [&](const char* key) -> const std::string& { return state.texts[Row_of(key)]; };
  state.temperaments_ok =
      Read_pair(text_of("S_Tuning_L_temperaments_name"), text_of("S_Tuning_L_temperaments"), state.temperament_names,
                state.temperaments, Read_temperament_list, Temperament_list_refusal, "The temperament list", state.refusals);
  state.chords_ok = Read_pair(text_of("S_Manager_L_chords_name"), text_of("S_Manager_L_chords"), state.chord_names,
                              state.chords, Read_chord_list, Chord_list_refusal, "The chord list", state.refusals);
  if (!clamped.empty()) state.refusals += "\nBrought into range: " + clamped;
  return true;
}

// The list texts as a save writes them: the names, blanks as underscores, then the entries.
template <class Entries>
std::string List_text(const Entries& entries) {
  std::ostringstream os;
  os << "vector<int>, size=" << entries.size() << "\n";
  for (const auto& entry : entries) os << entry << "\n";
  return os.str();
}
std::string Names_text(const std::vector<std::string>& names) {
  std::ostringstream os;
  os << names;
  return os.str();
}
}  // namespace

Parameters::Parameters(Job_gate_ptr jobs_, Tuning* tuning_, Lirvane* lattice_, Manager* manager_, Pitch* pitch_, Tunplot* tunplot_,
                       Netplot* netplot_, Markov* markov_, Musician* musician_, EdSyn* edsyn_, Midi* midi_,
                       DynSyn* dynsyn_)
    : tuning(tuning_), lattice(lattice_), manager(manager_), pitch(pitch_), tunplot(tunplot_), netplot(netplot_),
      markov(markov_), musician(musician_), edsyn(edsyn_), midi(midi_), dynsyn(dynsyn_), jobs(std::move(jobs_)) {
  for (const State_attribute& row : State_attributes()) {
    const State_field field = row.field(*this);
    constructed_text.push_back(row.type == Attribute_type::S && field.s ? *field.s : std::string());
  }
}

Parameters::~Parameters() = default;

void Parameters::Save_parameters(juce::MemoryBlock& destData) {
  if (tuning) {
    S_Tuning_L_temperaments_name = Names_text(tuning->L_temperaments_name);
    S_Tuning_L_temperaments = List_text(tuning->L_temperaments);
  }
  if (manager) {
    S_Manager_L_chords_name = Names_text(manager->L_chords_name);
    S_Manager_L_chords = List_text(manager->L_chords);
  }
  juce::XmlElement params("Params");
  for (const State_attribute& row : State_attributes()) {
    const State_field field = row.field(*this);
    switch (row.type) {
      case Attribute_type::I:
        params.setAttribute(row.key, field.Exists() ? int(field.Number()) : int(row.default_number));
        break;
      case Attribute_type::D:
        params.setAttribute(row.key, field.Exists() ? field.Number() : row.default_number);
        break;
      case Attribute_type::S:
      case Attribute_type::L:
        params.setAttribute(row.key, juce::String::fromUTF8(field.s ? field.s->c_str() : ""));
        break;
    }
  }
  juce::AudioProcessor::copyXmlToBinary(params, destData);
}

void Parameters::Load_parameters(Processor*, const void* data, int sizeInBytes) {
  auto state = std::make_unique<Loaded_state>();
  if (!Parse_state(data, sizeInBytes, constructed_text, *state)) return;
  Push_host_parameters(*state);
  Apply_state(*state);
}

void Parameters::Apply_lists(const Loaded_state& state) {
  if (state.temperaments_ok && tuning) {
    tuning->L_temperaments_name = state.temperament_names;
    tuning->L_temperaments = state.temperaments;
  }
  if (state.chords_ok && manager) {
    manager->L_chords_name = state.chord_names;
    manager->L_chords = state.chords;
  }
}

static void Keep_choice_in_list(int& choice, std::size_t entries) {
  if (choice >= int(entries)) choice = int(entries) - 1;
  if (choice < 0) choice = 0;
}

// A two-value slider shows its pair once both values are stored: set thumb by thumb, the lower one could
// not pass the old upper one.
static void Refresh_control(Com& hub, const std::vector<State_attribute>& rows, std::size_t r) {
  const std::string key = rows[r].key;
  auto ends_with = [&](const char* end) { return key.size() > 4 && key.compare(key.size() - 4, 4, end) == 0; };
  const bool lower = ends_with("_min"), upper = ends_with("_max");
  const std::string other = key.substr(0, key.size() - 4) + (lower ? "_max" : "_min");
  if (lower && r + 1 < rows.size() && other == rows[r + 1].key && !Has_control_row(other)) return;
  if (upper && r > 0 && other == rows[r - 1].key && !Has_control_row(key)) {
    Set_control(hub, other);
    return;
  }
  Set_control(hub, key);
}

// Under the instance's gate, on the message thread or with it held while an editor is open: every value
// into its field, in table order, each open control following it; then the audio side takes them.
void Parameters::Apply_state(const Loaded_state& state) {
  Com* hub = processor && processor->p_com ? p_com : nullptr;
  const auto& rows = State_attributes();
  std::size_t host_rows[5];
  for (int index = 0; index < 5; ++index) host_rows[index] = Row_of(host_keys[index]);
  const auto host_index = [&](std::size_t r) {
    for (int index = 0; index < 5; ++index)
      if (host_rows[index] == r && state.host_holds[index]) return index;
    return -1;
  };
  const auto sound = [this] { return edsyn->Selection_messages(); };
  const auto sound_before = sound();
  for (std::size_t r = 0; r < rows.size(); r++) {
    const State_attribute& row = rows[r];
    const State_field field = row.field(*this);
    if (!field.Exists()) continue;
    const int index = host_index(r);
    if (row.type == Attribute_type::S || row.type == Attribute_type::L)
      *field.s = state.texts[r];
    else  // a host parameter's setting follows the parameter, which the host may have changed since the load
      field.Set_number(index >= 0 ? double(Host_value(index)) : state.numbers[r]);
    // The lists are in place before the temperament and chord choices that follow refill their items.
    if (std::strcmp(row.key, "S_Manager_L_chords") == 0) Apply_lists(state);
    if (hub) Refresh_control(*hub, rows, r);
  }
  // The two list choices within the lists now in place, as their combos would keep them.
  Keep_choice_in_list(tuning->temperament, tuning->L_temperaments_name.size());
  Keep_choice_in_list(manager->chord, manager->L_chords_name.size());
  if (hub) {
    tuning->af_temperament();
    hub->Enable_EdSyn_controls(tuning->opt_syn == 1);
  }
  // The audio side takes the restored settings before the host's call returns, so that every block after
  // it plays them. The shared lattice's figures are read first: they are the playing's, and the state's
  // copy of them never reaches the lattice that other instances play on.
  manager->Take_lattice();
  manager->changed = 1;
  pitch->new_settings = 1;
  // A restored sound other than the one playing goes to the synthesizer; the views keep their restored
  // octaves.
  if (sound() != sound_before) edsyn->Queue_selection();
  if (processor) processor->Push_to_audio_side();
  // A host restores projects with no one watching (a render machine, a session without a display): the
  // corrections are printed, and the panel shows them when it is next on screen.
  if (!state.refusals.empty()) {
    load_report = "The saved state was loaded with changes:" + state.refusals;
    std::cerr << "Lirvane: " << load_report << std::endl;
  }
}

// Each host parameter takes the loaded setting when it can hold it, so that the editor, which takes the
// internal program from its parameter, keeps the restored one. It is done on the loading thread, in the
// order of the host's calls: a change the host makes after the load lands on top of it.
void Parameters::Push_host_parameters(Loaded_state& state) {
  for (int index = 0; index < 5; ++index) {
    const auto* param = host_parameters[index];
    const std::size_t r = Row_of(host_keys[index]);
    if (param == nullptr || !State_attributes()[r].field(*this).Exists()) continue;
    const int setting = int(state.numbers[r]);
    const auto range = param->getNormalisableRange();
    if (setting < range.start || setting > range.end) continue;
    Push_host_parameter(index, setting);
    state.host_holds[index] = true;
  }
}

void Parameters::Transmit_Automation_Parameters(Processor*, int index) {
  if (index < 0 || index >= 5) return;
  // The bit is set first and the job posted whether or not another thread is posting: two changes at
  // once both land, and the handlers read each parameter's latest value.
  pending.fetch_or(1u << index);
  poster.Trigger();
}

void Parameters::Handle_pending_automation() {
  const unsigned changed = pending.exchange(0);
  for (int index = 0; index < 5; ++index)
    if (changed & (1u << index)) Handle_automation(index);
}

int Parameters::Host_value(int index) const {
  const auto* param = host_parameters[index];
  return index == 0 ? (param->getValue() >= 0.5f ? 1 : 0) : juce::roundToInt(param->convertFrom0to1(param->getValue()));
}

void Parameters::Push_host_parameter(int index, int value) {
  if (index < 0 || index >= 5 || host_parameters[index] == nullptr || Host_value(index) == value) return;
  auto* param = host_parameters[index];
  param->setValueNotifyingHost(param->convertTo0to1(float(value)));
}

// Runs on the message thread: reads the parameter's current value and applies it to the GUI-side model.
void Parameters::Handle_automation(int index) {
  if (index < 0 || index >= 5 || host_parameters[index] == nullptr) return;
  const int value = Host_value(index);
  switch (index) {
    case 0:
      if (value == tuning->leader) return;
      tuning->leader = value;
      manager->changed = 1;
      break;
    case 1:
      if (value == tuning->i_dim) return;
      tuning->i_dim = value;
      tuning->af_i_dim();
      break;
    case 2:
      if (value == tuning->N_keys) return;
      tuning->N_keys = value;
      if (tunplot) tunplot->changed = 1;
      if (netplot) netplot->changed = 1;
      manager->changed = 1;
      break;
    case 3:
      if (value == edsyn->choix_PC) return;
      edsyn->choix_PC = value;
      edsyn->af_choix_PC();
      break;
    case 4:
      if (value == midi->choix_PC) return;
      midi->choix_PC = value;
      midi->af_choix_PC();
      break;
  }
  if (processor && processor->p_com && p_com) Set_control(*p_com, host_keys[index]);
  if (processor) processor->Push_settings();
}
