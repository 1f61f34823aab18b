/*
 * Builds and takes down the link between one editor and the model objects. The constructor points
 * the models at the hub, installs the JUCE dialogs, builds the root page and windows, and only
 * then starts the heartbeat and fills the controls. The destructor begins by stopping the
 * heartbeat, so no tick meets a half-dismantled hub.
 */
#include "gui/com.h"

#include "composer/markov.h"
#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/alert_box.h"
#include "gui/file_chooser_juce.h"
#include "gui/pages/00_root.h"
#include "gui/set_from_data.h"
#include "processor/PluginEditor.h"
#include "processor/manager.h"
#include "processor/pitch.h"
#include "processor/posted_job.h"
#include "synth/dynsyn.h"
#include "synth/edsyn.h"
#include "synth/midi.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

namespace {
template <class T>
void Attach(T* model, Com* hub) {
  if (model) model->p_com = hub;
}
// Clears the pointer only while it still names this hub, so a model that another hub has since
// attached to keeps its new one.
template <class T>
void Detach(T* model, const Com* hub) {
  if (model && model->p_com == hub) model->p_com = nullptr;
}
}  // namespace

Com::Com(Editor* editor_, Tuning* tuning_, Lirvane* lattice_, Manager* manager_, Pitch* pitch_, Tunplot* tunplot_,
         Netplot* netplot_, Markov* markov_, Musician* musician_, EdSyn* edsyn_, Midi* midi_, DynSyn* dynsyn_)
    : tuning(tuning_),
      lattice(lattice_),
      manager(manager_),
      pitch(pitch_),
      tunplot(tunplot_),
      netplot(netplot_),
      markov(markov_),
      musician(musician_),
      edsyn(edsyn_),
      midi(midi_),
      dynsyn(dynsyn_) {
  Attach(tuning, this);
  Attach(lattice, this);
  Attach(manager, this);
  Attach(pitch, this);
  Attach(tunplot, this);
  Attach(netplot, this);
  Attach(markov, this);
  Attach(musician, this);
  Attach(edsyn, this);
  Attach(midi, this);
  Attach(dynsyn, this);
  if (Show_alert == Show_alert_on_console) Show_alert = Show_alert_juce;  // a test's own recorder stays
  if (Choose_file == Choose_file_on_console) Choose_file = Choose_file_juce;
  editor = editor_;
  page[0] = new Page_QV_0(this);
  page[0]->setVisible(true);
  // addChildComponent leaves visibility alone, so the page has to be made visible itself, as done
  // above.
  if (editor) editor->addChildComponent(page[0]);
  Start_windows();
  // The tick runs through the instance's gate: never during or after the instance's teardown.
  if (tuning && manager) heartbeat = std::make_unique<Gated_timer>(tuning->gate, [this] { timerCallback(0); }, heartbeat_ms);
  // Comes last because it fills controls, which exist only once the pages are built.
  Set_from_data(*this);
}

Com::~Com() {
  Stop_heartbeat();  // waits for a running tick
  // A dialog's completion can hold this hub, as the chord-list one does, so an open chooser is
  // closed before the hub goes.
  if (Choose_file == Choose_file_juce) Close_file_chooser_juce();
  Detach(tuning, this);
  Detach(lattice, this);
  Detach(manager, this);
  Detach(pitch, this);
  Detach(tunplot, this);
  Detach(netplot, this);
  Detach(markov, this);
  Detach(musician, this);
  Detach(edsyn, this);
  Detach(midi, this);
  Detach(dynsyn, this);
  Close_windows();  // before the pages that hold their buttons and the documents they show
  delete page[0];
}

void Com::Stop_heartbeat() { heartbeat.reset(); }
