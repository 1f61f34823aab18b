#include "state/parameters.h"

#include <cmath>
#include <utility>

#include "gui/set_from_data.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "processor/pitch.h"
#include "state/state_text_guard.h"
#include "synth/edsyn.h"
#include "synth/midi.h"
#include "tuning/tuning.h"
#include "utils/log.h"

Parameters::Parameters(Job_gate_ptr jobs_, Tuning* tuning_, Lirvane* lattice_, Manager* manager_, Pitch* pitch_, Tunplot* tunplot_,
                       Netplot* netplot_, Markov* markov_, Musician* musician_, EdSyn* edsyn_, Midi* midi_,
                       DynSyn* dynsyn_)
    : tuning(tuning_), lattice(lattice_), manager(manager_), pitch(pitch_), tunplot(tunplot_), netplot(netplot_),
      markov(markov_), musician(musician_), edsyn(edsyn_), midi(midi_), dynsyn(dynsyn_), jobs(std::move(jobs_)) {}

Parameters::~Parameters() = default;

void Parameters::Save_parameters(juce::MemoryBlock& destData) {
  juce::XmlElement params("Params");
  params.setAttribute("Tuning_leader", tuning->leader);
  params.setAttribute("Tuning_i_dim", tuning->i_dim);
  params.setAttribute("Tuning_N_keys", tuning->N_keys);
  params.setAttribute("EdSyn_choix_PC", edsyn->choix_PC);
  params.setAttribute("Midi_choix_PC", midi->choix_PC);
  juce::AudioProcessor::copyXmlToBinary(params, destData);
}

void Parameters::Load_parameters(Processor*, const void* data, int sizeInBytes) {
  // A damaged or foreign state leaves every setting as it is; the guard keeps it from JUCE's reader.
  const char* refused = state_text_refusal(data, sizeInBytes);
  const auto xml = refused ? nullptr : juce::AudioProcessor::getXmlFromBinary(data, sizeInBytes);
  if (xml == nullptr || !xml->hasTagName("Params")) {
    logx(1, "Parameters::Load_parameters: %s, ignored", refused ? refused : "the saved state is not a Params element");
    return;
  }
  tuning->leader = xml->getIntAttribute("Tuning_leader", 1) != 0 ? 1 : 0;
  tuning->i_dim = juce::jlimit(0, 5, xml->getIntAttribute("Tuning_i_dim", 4));
  tuning->N_keys = juce::jlimit(0, 4, xml->getIntAttribute("Tuning_N_keys", 0));
  edsyn->choix_PC = juce::jlimit(1, 127, xml->getIntAttribute("EdSyn_choix_PC", 121));
  midi->choix_PC = juce::jlimit(0, 127, xml->getIntAttribute("Midi_choix_PC", 1));
  // The audio side takes the restored settings at once (an open editor's next tick, or the instance's own
  // push), and the open panel shows them.
  manager->changed = 1;
  pitch->new_settings = 1;
  if (processor && processor->p_com && p_com)
    for (const char* key : {"Tuning_leader", "Tuning_i_dim", "Tuning_N_keys", "EdSyn_choix_PC", "Midi_choix_PC"})
      Set_control(*p_com, key);
  if (processor) processor->Push_settings();
}

void Parameters::Transmit_Automation_Parameters(Processor*, int index) {
  std::unique_lock<std::mutex> lock(mtx, std::try_to_lock);
  if (!lock.owns_lock() || index < 0 || index >= 5) return;  // busy: dropped rather than blocking the caller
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
  if (processor) processor->Push_settings();
}
