#include "gui/com.h"

#include "display/tunplot.h"
#include "gui/alert_box.h"
#include "processor/manager.h"
#include "processor/pitch.h"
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
template <class T>
void Detach(T* model, const Com* hub) {
  if (model && model->p_com == hub) model->p_com = nullptr;
}
}  // namespace

Com::Com(Editor* editor_, Tuning* tuning_, Lirvane* lattice_, Manager* manager_, Pitch* pitch_, Tunplot* tunplot_,
         Netplot* netplot_, Markov* markov_, Musician* musician_, EdSyn* edsyn_, Midi* midi_, DynSyn* dynsyn_)
    : editor(editor_),
      tuning(tuning_),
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
  Attach(edsyn, this);
  Attach(midi, this);
  Attach(dynsyn, this);
  tuning_panel = &tuning_panel_plugin;
  if (Show_alert == Show_alert_on_console) Show_alert = Show_alert_juce;  // a test's own recorder stays
}

Com::~Com() {
  Detach(tuning, this);
  Detach(lattice, this);
  Detach(manager, this);
  Detach(pitch, this);
  Detach(edsyn, this);
  Detach(midi, this);
  Detach(dynsyn, this);
  root_page.reset();
}

void Com::Met_a_jour_Tunplot_width_forest() {
  if (Tunplot_width_forest && tunplot && Tunplot_width_forest->getValue() != tunplot->width_forest)
    Tunplot_width_forest->setValue(tunplot->width_forest, juce::dontSendNotification);
}
