// The heartbeat of an open editor, every 100 ms on the message thread: the exchange between the GUI side
// and the audio side, the detector's copies, the slide-flute servo, the network link's connect and
// presence, the MIDI-control requests, the repaints, the monitor text and the list of instances.
#include <iostream>
#include <mutex>

#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/com.h"
#include "gui/model_text.h"
#include "gui/page_base.h"
#include "processor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "processor/pitch.h"
#include "state/parameters.h"
#include "synth/midi.h"
#include "tuning/alert.h"
#include "tuning/tuning.h"

namespace {
// Takes a one-shot request raised by the audio thread.
bool Take(std::atomic<std::uint8_t>& flag) { return flag.exchange(0) != 0; }

void Repaint(juce::Component* c) {
  if (c) c->repaint();
}
}  // namespace

void Com::timerCallback(int id) {
  if (id != 0 || !manager || !manager->processor) return;
  Heartbeat_tick();
}

void Com::Heartbeat_tick() {
  Manager& m = *manager;
  ++m.tick;
  if (m.tick == 20) Twentieth_tick();
  m.Exchange_sides();
  pitch->Servo_step();
  m.Reset_after_silence();
  tuning->EC_tick(m.tick);  // the link: a restored switch connects at tick 20; presence every 40 ticks
  Midi_control_requests();
  Repaints();
  Monitor_text();
  Instance_list();
  Load_report();
}

// What a restored state had corrected, in a box once the panel is on screen: a host's restore itself
// never opens one.
void Com::Load_report() {
  if (editor == nullptr || !editor->isShowing()) return;
  const std::string report = manager->processor->parameters->Take_load_report();
  if (!report.empty()) Show_alert("Lirvane", report, {}, nullptr);
}

// The edition without an internal synthesizer sets the external one's bend range, once per instance: the
// tick count survives the editor.
void Com::Twentieth_tick() {
  if (!manager->processor->Is_DovoZO()) return;
  midi->Calibrate_pitch_bend();
  tuning->opt_syn = 0;
  if (Tuning_opt_syn) Tuning_opt_syn->setSelectedId(tuning->opt_syn + 1, juce::dontSendNotification);
  Enable_EdSyn_controls(false);
  manager->changed = 1;
}

void Com::Midi_control_requests() {
  Parameters& r = *manager->processor->parameters;
  Tuning& t = *tuning;
  Manager& m = *manager;
  if (t.opt_scan_midicontrol == 1) {
    if (Take(r.req_hold)) {
      t.hold = t.hold == 0 ? 1 : 0;
      if (Tuning_hold) Tuning_hold->setToggleState(t.hold != 0, juce::dontSendNotification);
      m.changed = 1;
    }
    if (Take(r.req_change_chord)) t.Change_chord();
    if (Take(r.req_opt_candidate)) {
      t.opt_candidate = r.val_opt_candidate;
      if (Tuning_opt_candidate) Tuning_opt_candidate->setSelectedId(t.opt_candidate + 1, juce::sendNotificationAsync);
      m.changed = 1;
    }
    if (Take(r.req_opt_avoid_same)) {
      t.opt_avoid_same = r.val_opt_avoid_same;
      if (Tuning_opt_avoid_same)
        Tuning_opt_avoid_same->setSelectedId(t.opt_avoid_same + 1, juce::sendNotificationAsync);
      m.changed = 1;
    }
    if (Take(r.req_best_reson)) {
      t.best_reson = r.val_best_reson;
      Show_value(Tuning_best_reson, t.best_reson);
      m.changed = 1;
    }
    if (Take(r.req_I_key_min)) {
      t.I_key_min = r.val_I_key_min;
      Met_a_jour_Tuning_I_key_min();
      if (t.I_key_min > t.I_key_max) {
        t.I_key_min = t.I_key_max;
        Met_a_jour_Tuning_I_key_min();
      }
      if (t.I_key_min <= 23) {
        t.I_key_min = 24;
        Met_a_jour_Tuning_I_key_min();
      }
      m.changed = 1;
    }
    if (Take(r.req_I_key_max)) {
      t.I_key_max = r.val_I_key_max;
      Met_a_jour_Tuning_I_key_max();
      if (t.I_key_max < t.I_key_min) {
        t.I_key_max = t.I_key_min;
        Met_a_jour_Tuning_I_key_max();
      }
      if (t.I_key_max >= 97) {
        t.I_key_max = 96;
        Met_a_jour_Tuning_I_key_max();
      }
      m.changed = 1;
    }
    if (Take(r.req_opt_restrict_D)) {
      t.opt_restrict_D = r.val_opt_restrict_D;
      Show_value(Tuning_opt_restrict_D, t.opt_restrict_D);
      m.changed = 1;
    }
    if (Take(r.req_reset_notes)) m.Reset_notes();
    if (Take(r.req_reset_all_notes)) m.Reset_all_notes();
    if (Take(r.req_reset_pitch)) m.Reset_pitch();
  }
  // The note treatment asks for a chord change itself, scanning or not.
  if (Take(r.req_change_chord)) t.Change_chord();
}

void Com::Repaints() {
  const bool trace = manager->verbose > 0;
  if (Tunplot_Dessin && tunplot->changed > 0) {
    if (trace) std::cout << "ask for tunplot-repaint()" << std::endl;
    Tunplot_Dessin->repaint();
  }
  if (Netplot_Dessin && netplot->changed > 0) {
    if (trace) std::cout << "ask for netplot-repaint()" << std::endl;
    Netplot_Dessin->repaint();
  }
  Repaint(Pitch_Display_slider_pos);
  if (pitch->redraw > 0) {
    if (trace && Pitch_Display_Correlation) std::cout << "ask for Pitch_Display_Correlation" << std::endl;
    Repaint(Pitch_Display_Correlation);
    if (trace && Pitch_Display_Signal) std::cout << "ask for Pitch_Display_Signal" << std::endl;
    Repaint(Pitch_Display_Signal);
    if (trace && Pitch_Display_FT) std::cout << "ask for Pitch_Display_FT" << std::endl;
    Repaint(Pitch_Display_FT);
  }
}

void Com::Monitor_text() {
  if (tuning->refresh_MM.load() == 0) return;
  if (Tuning_s_MM) {
    std::string text;
    {
      std::lock_guard<std::mutex> lock(tuning->mtx_s_MM);  // the audio thread only try-locks it
      text = tuning->s_MM;
    }
    doc_Tuning_s_MM.replaceAllContent(Model_text(text));
  }
  tuning->refresh_MM.exchange(0);
}

void Com::Instance_list() {
  if (tuning->refresh_plugins.load() == 0) return;
  if (tuning->fp != 1) tuning->Refresh_list_plugins();
  tuning->refresh_plugins.exchange(0);
}
