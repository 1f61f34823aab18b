#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>

#include "composer/markov.h"
#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/com.h"
#include "network/link.h"
#include "network/records.h"
#include "network/sender.h"
#include "processor/PluginEditor.h"
#include "processor/bundle_resources.h"
#include "processor/composer_plugin.h"
#include "processor/manager.h"
#include "processor/pitch.h"
#include "rev/fx_tables.h"
#include "state/parameters.h"
#include "synth/dynsyn.h"
#include "synth/edsyn.h"
#include "synth/midi.h"
#include "synth/selector_hub.h"
#include "utils/appdata.h"

std::vector<Processor*> L_processors;

namespace {

constexpr const char* dovozo_name = "Lirvane_DovoZO";

// A whole-number parameter that says so, so that hosts step it (VST3 step count, LV2 integer) rather
// than slide through values the plug-in would round.
struct Stepped_int_parameter : juce::AudioParameterInt {
  using AudioParameterInt::AudioParameterInt;
  bool isDiscrete() const override { return true; }
};

// What an af_ operation changes on the GUI side must reach the displays and the audio side.
void Mark_dependents(Tuning& t) {
  if (Manager* m = t.p_manager) {
    if (m->tunplot) m->tunplot->changed = 1;
    if (m->netplot) m->netplot->changed = 1;
    m->changed = 1;
  }
}

// The engine reads its sound bank from the bundle's own resources folder and writes its log under the
// user's application data.
const aplug_ops* Engine_with_resources() {
  static const bool dirs_set = [] {
    const auto folder = Bundle_resources();
    const auto user = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
    if (*appdata_sysdir() == '\0')  // a test may have pointed the engine elsewhere
      appdata_setdirs(folder.getFullPathName().toRawUTF8(), user.getFullPathName().toRawUTF8());
    return true;
  }();
  (void)dirs_set;
  return &synth_plugin_ops;
}

void Raise_refresh_flags() {  // caller holds mtx_lirvane
  for (Processor* p : L_processors)
    if (p->tuning) p->tuning->refresh_plugins.exchange(1);
}

}  // namespace

// The engine's own table of rates: its index is the rate code every engine part is started with.
int Rate_code(double sample_rate) {
  const double truncated = std::trunc(sample_rate);
  for (int i = 0; i < FX_NRATES; ++i)
    if (truncated == rev_rates[i]) return i;
  return -1;
}

juce::AudioProcessor::BusesProperties Processor::lirvane_buses() {
  return BusesProperties()
      .withInput("Input", juce::AudioChannelSet::mono(), true)
      .withInput("Sidechain", juce::AudioChannelSet::mono(), true)
      .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

Processor::Processor()
    : juce::AudioProcessor(lirvane_buses()), midisyn(Engine_with_resources()), owner_id(New_owner_id()) {
  // The model's calls into the displays and the hub: host automation and restored states choose
  // instruments before any editor opens. Installed once, as hosts create instances on several threads.
  static const bool hub_installed = [] {
    Tuning_mark_dependents = Mark_dependents;
    selector_hub = &selector_hub_plugin;
    markov_routing = &markov_routing_plugin;
    tuning_panel = &tuning_panel_plugin;
    manager_hub = &manager_hub_plugin;
    link_hub = &link_hub_plugin;
    markov_hub = &markov_hub_plugin;
    return true;
  }();
  (void)hub_installed;
  // The two tunings build their fraction tables (milliseconds) before the instance takes the lattice lock,
  // which the other instances' audio threads wait on for every note. Their index is the place the instance
  // is about to take in the registry (instances are created one at a time).
  int index;
  {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    index = int(L_processors.size());
  }
  if (verbose) std::cout << "Now we create Temperament object for the Processor " << index + 1 << std::endl;
  tuning1 = new Tuning(index, 1);
  tuning1->p_processor = this;
  pitch1 = new Pitch(1);
  tuning = new Tuning(index, 0);
  {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    L_processors.push_back(this);
    const int n = int(L_processors.size());
    if (verbose) std::cout << "We have now " << n << "  Processor Plugins" << std::endl;
    if (n == 1) {
      if (verbose) std::cout << "Now we create (a single common) Lirvane object for the Processors." << std::endl;
      lirvane1 = new Lirvane(1);
    } else if (verbose) {
      std::cout << "There exists already " << n
                << " Processor Plugins, so we don't need to  create the common  Lirvane object." << std::endl;
    }
    tuning1->p_lirvane = lirvane1;
    L_tunings1.push_back(tuning1);
  }
  manager = new Manager();
  lattice = new Lirvane(0);
  tunplot = new Tunplot();
  netplot = new Netplot();
  pitch = new Pitch(0);
  markov = new Markov();
  musician = new Musician();
  midi = new Midi();

  tuning->p_manager = manager;
  tuning->p_lirvane = lattice;
  tuning->p_processor = this;
  tuning->gate = jobs;
  tuning->EC_sender = new EC_Sender();
  tuning1->p_manager = manager;
  manager->tuning = tuning;
  manager->lattice = lattice;
  manager->tunplot = tunplot;
  manager->netplot = netplot;
  manager->pitch = pitch;
  manager->processor = this;
  tunplot->manager = manager;
  netplot->manager = manager;
  pitch->processor = this;
  pitch1->processor = this;
  markov->musician = musician;
  markov->processor = this;
  musician->markov = markov;
  Composer_wire(*this);

  edsyn = new EdSyn(this);
  dynsyn = new DynSyn(this);
  {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    Raise_refresh_flags();
  }
  parameters = new Parameters(jobs, tuning, lattice, manager, pitch, tunplot, netplot, markov, musician, edsyn, midi, dynsyn);
  parameters->processor = this;
  Create_host_parameters();

  mess_event.reserve(10);
  mess_host.reserve(10);
  mess_work.reserve(10);
  L_midi_in.reserve(50);
  L_midi_out.reserve(50);
  L_n_work.reserve(N_primes);
  L_bytes.reserve(EC_pending_limit);
  L_midi_EC_out.reserve(1000);
  L_midi_EC_carry.reserve(EC_in_limit);
}

void Processor::Create_host_parameters() {
  using namespace juce;
  RangedAudioParameter* made[5] = {
      new AudioParameterBool(ParameterID("Tuning_leader", 0), "Tuning_leader", true),
      new AudioParameterChoice(ParameterID("Tuning_i_dim", 1), "Tuning_i_dim",
                               StringArray{"Total lirvane", "235", "2357", "2357,11", "2357,11,13", "2357,11,13,17"},
                               4),
      new AudioParameterChoice(ParameterID("Tuning_N_keys", 2), "Tuning_N_keys",
                               StringArray{"12 keys/oct.", "6 keys/oct.", "4 keys/oct.", "3,6,12,keys/oct.",
                                           "4,7,12,keys/oct."},
                               0),
      new Stepped_int_parameter(ParameterID("EdSyn_choix_PC", 3), "EdSyn_choix_PC", 1, 127, 121),
      new Stepped_int_parameter(ParameterID("Midi_choix_PC", 4), "Midi_choix_PC", 0, 127, 1)};
  for (int i = 0; i < 5; ++i) {
    parameters->host_parameters[i] = made[i];
    addParameter(made[i]);
    made[i]->addListener(this);
  }
}

Processor::~Processor() {
  if (verbose) std::cout << "Processor::~Processor()" << std::endl;
  // No job of the instance starts from now on, and one that is running has ended.
  jobs->Close();
  // The link's threads use this instance: they stop before anything of it goes.
  tuning->EC_disconnect();
  // The composer's run stops while the other instances can still receive the ends of its notes.
  markov->Shutdown();
  {
    // The instance leaves the registry before its audio-side objects go, so no other instance can reach
    // them; its notes leave the shared lattice with it (nobody could end them any more).
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    const auto it = std::find(L_processors.begin(), L_processors.end(), this);
    if (it != L_processors.end()) L_processors.erase(it);
    const auto t = std::find(L_tunings1.begin(), L_tunings1.end(), tuning1);
    if (t != L_tunings1.end()) L_tunings1.erase(t);
    if (L_processors.empty()) {
      if (verbose) std::cout << "PluginProcess.cc,  L_processors.size()=" << L_processors.size() << std::endl;
      delete lirvane1;
      lirvane1 = nullptr;
    } else {
      if (lirvane1) lirvane1->Remove_owner(owner_id);
      Raise_refresh_flags();
    }
  }
  delete tuning1;
  tuning1 = nullptr;
  delete pitch1;
  pitch1 = nullptr;
  for (auto* p : getParameters()) p->removeListener(this);
  delete parameters;
  delete tuning->EC_sender;
  delete tuning;
  delete manager;
  delete lattice;
  delete tunplot;
  delete netplot;
  delete pitch;
  delete markov;
  delete musician;
  delete midi;
  delete edsyn;
  delete dynsyn;
  // midisyn, destroyed next, stops a still-running engine instance before the last one unloads the bank.
}

bool Processor::Is_DovoZO() const { return getName() == dovozo_name; }

const juce::String Processor::getName() const {
  if (verbose) std::cout << "const juce::String Processor::getName()" << std::endl;
  return JucePlugin_Name;
}

void Processor::Stop_engine() {
  midisyn.Stop();
  sample_rate_code = -1;
  engine_block_frames = engine_outputs = 0;
}

void Processor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) {
  if (verbose) std::cout << "void Processor::prepareToPlay ()" << std::endl;
  time_block = std::chrono::steady_clock::now();
  {
    // The detector sizes its analysis buffers here, so that the audio thread never allocates for them,
    // and so does the GUI-side copy, which the manager fills under the detector's lock.
    std::lock_guard<std::mutex> lock(mtx_pitch1);
    pitch1->Prepare_to_play(sampleRate, maximumExpectedSamplesPerBlock);
    pitch->Prepare_to_play(sampleRate, maximumExpectedSamplesPerBlock);
  }
  if (Is_DovoZO()) return;
  Stop_engine();
  const aplug_ops& ops = *midisyn.ops;
  if (!ops.info || !ops.init || !ops.done || !ops.start || !ops.stop || !ops.ctlinfo || !ops.onctl) {
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true)) std::cerr << "no synthesizer engine: the internal synthesizer stays silent" << std::endl;
    return;
  }
  const int code = Rate_code(sampleRate);
  if (code < 0) {
    std::cerr << "unsupported audio rate" << std::endl;
    return;
  }
  aplug_info info{};
  ops.info(&info);
  midisyn.instance = ops.init(&host_ops, nullptr);
  if (midisyn.instance == nullptr) return;
  const int block = std::max(1, maximumExpectedSamplesPerBlock);
  if (!midisyn.Allocate_buffers(info.nout, block)) {
    std::perror("malloc");
    ops.done(midisyn.instance);
    midisyn.instance = nullptr;
    return;
  }
  if (ops.start(midisyn.instance, code, block) == 0) {
    std::cerr << "failed to start synth" << std::endl;
    ops.done(midisyn.instance);
    midisyn.instance = nullptr;
    midisyn.Free_buffers();
    return;
  }
  midisyn.started = 1;
  engine_block_frames = block;
  engine_outputs = info.nout;
  sample_rate_code = code;
  aplug_set_default_controls(&ops, midisyn.instance);
  // The engine starts every channel on its first patch: it takes the chosen instrument before the first
  // block, whether or not the editor (which also sends the instrument's levels) has been opened.
  // The choice is the message thread's: it is read through the gate.
  std::vector<std::vector<unsigned char>> program;
  jobs->Run([&] { program = edsyn->Program_messages(); });
  if (ops.midi)
    for (const auto& m : program) ops.midi(midisyn.instance, m.data(), m.size());
}

void Processor::releaseResources() {
  if (verbose) std::cout << "void Processor::releaseResources()" << std::endl;
  if (Is_DovoZO()) return;
  Stop_engine();
}

double Processor::getTailLengthSeconds() const {
  if (verbose) std::cout << " Processor::getTailLengthSeconds()" << std::endl;
  return 0.0;
}
bool Processor::acceptsMidi() const {
  if (verbose) std::cout << "Processor::acceptsMidi()" << std::endl;
  return JucePlugin_WantsMidiInput != 0;
}
bool Processor::producesMidi() const {
  if (verbose) std::cout << "Processor::producesMidi()" << std::endl;
  return JucePlugin_ProducesMidiOutput != 0;
}
bool Processor::isMidiEffect() const {
  if (verbose) std::cout << "Processor::isMidiEffect()" << std::endl;
  return JucePlugin_IsMidiEffect != 0;
}

// The editor and its hub, then the GUI and the model brought in line. Through the instance's gate: an LV2
// host opens the editor on its own thread while the plug-in's message thread runs the instance's jobs.
juce::AudioProcessorEditor* Processor::createEditor() {
  std::cout << "Processor::createEditor()" << std::endl;
  Editor* editor = nullptr;
  const Message_thread_hold hold;
  jobs->Run([&] {
    editor = new Editor(*this);
    Com* hub = new Com(editor, tuning, lattice, manager, pitch, tunplot, netplot, markov, musician, edsyn, midi, dynsyn);
    editor->p_com = p_com = edsyn->p_com = midi->p_com = parameters->p_com = hub;
    if (editor->verbose) std::cout << " Editor(), p_com=" << hub << std::endl;
    tuning->af_temperament();
    hub->Enable_EdSyn_controls(tuning->opt_syn == 1);
    manager->changed = 1;
    // The external synthesizer shows and plays the restored choice rather than its first instrument.
    midi->Apply_synthe();
    // An automated program still waiting is applied; then the program, restored or automated, is the
    // internal synthesizer's and the host parameter's.
    parameters->Apply_posted_automation();
    edsyn->choix_MSB = 0;
    edsyn->choix_LSB = 0;
    edsyn->af_choix_PC();
    edsyn->Apply_views_range();
    parameters->Push_host_parameter(3, edsyn->choix_PC);
    for (juce::Slider* s : {hub->EdSyn_choix_reverb, hub->EdSyn_choix_chorus})
      if (s) {
        s->setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
        s->repaint();
      }
    tuning->af_edit_temperament();
    if (manager->chord >= 0 && manager->chord < int(manager->L_chords_name.size()))
      manager->chord_name = manager->L_chords_name[std::size_t(manager->chord)];
    hub->Met_a_jour_Manager_chord_name();
    editor->setSize(Editor::first_width, Editor::first_height);  // resized gives the final size
  });
  return editor;
}

// Settings that a state load or the host's automation changed while no editor is open reach the audio
// side without waiting for a heartbeat: at once on the message thread, else posted there. An open
// editor's next tick carries them.
void Processor::Push_settings() {
  if (p_com) return;
  if (juce::MessageManager::existsAndIsCurrentThread())
    jobs->Run([this] { Push_settings_now(); });
  else
    settings_push.Trigger();
}

void Processor::Push_settings_now() {
  if (!p_com) Push_to_audio_side();
}

void Processor::Push_to_audio_side() {
  if (manager->changed > 0) {
    manager->Data_manager_to_processor();
    manager->changed = 0;
  }
  if (pitch->new_settings > 0) manager->Data_pitch_manager_to_processor();
}
bool Processor::hasEditor() const {
  std::cout << "bool Processor::hasEditor() const" << std::endl;
  return true;
}

int Processor::getNumPrograms() {
  if (verbose) std::cout << " Processor::getNumPrograms()" << std::endl;
  return 1;
}
int Processor::getCurrentProgram() {
  if (verbose) std::cout << " Processor::getCurrentProgram()" << std::endl;
  return 0;
}
void Processor::setCurrentProgram(int) {
  if (verbose) std::cout << " Processor::setCurrentProgram " << std::endl;
}
const juce::String Processor::getProgramName(int) {
  if (verbose) std::cout << "const juce::String Processor::getProgramName()" << std::endl;
  return "Default";  // hosts list the one program by it (the LV2 preset's label)
}
void Processor::changeProgramName(int, const juce::String&) {
  if (verbose) std::cout << "void Processor::changeProgramName (" << std::endl;
}

// Hosts save and restore states on any thread: through the gate, neither meets a posted handler half-way.
void Processor::getStateInformation(juce::MemoryBlock& destData) {
  jobs->Run([&] { parameters->Save_parameters(destData); });
}
// A restore holds for every block after it returns, so it is applied on the host's thread. An open
// editor's controls follow it: off the message thread, only while that thread is held (taken before the
// gate, as the editor's construction does).
void Processor::setStateInformation(const void* data, int sizeInBytes) {
  std::optional<Message_thread_hold> hold;
  for (bool applied = false;;) {
    const bool open = jobs->Run([&] {
      if (p_com && !hold && !juce::MessageManager::existsAndIsCurrentThread()) return;
      parameters->Load_parameters(this, data, sizeInBytes);
      applied = true;
    });
    if (applied || !open || hold) return;
    hold.emplace();
  }
}

// Hosts call it on any thread; the GUI side it writes belongs to the message thread's jobs.
void Processor::updateTrackProperties(const TrackProperties& properties) {
  std::cout << "processor.cc, track.name=" << properties.name << std::endl;
  jobs->Run([&] {
    tuning->col = int(properties.colour.getARGB());
    tuning->track_name = properties.name.toStdString();
  });
  std::lock_guard<std::mutex> lock(mtx_lirvane);
  Raise_refresh_flags();
}

bool Processor::isBusesLayoutSupported(const BusesLayout&) const {
  if (verbose) std::cout << "bool Processor::isBusesLayoutSupported ()" << std::endl;
  return true;
}

void Processor::parameterValueChanged(int parameterIndex, float) {
  parameters->Transmit_Automation_Parameters(this, parameterIndex);
}
void Processor::parameterGestureChanged(int, bool) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new Processor(); }
