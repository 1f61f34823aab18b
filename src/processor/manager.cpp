// The manager: the GUI tick's exchange between the audio side (tuning1, the shared lattice, pitch1) and
// the GUI side (tuning, the lattice copy, pitch), and the MIDI that plays chords and ends notes.
//
// Every note of the shared lattice belongs to the instance that started it, and only that instance's
// note treatment can end it: releases, velocity changes and re-emitted notes go to the owner's list.
// Lock order everywhere here: mtx_tuning1, then mtx_lirvane, then a manager's list mutex.
#include "processor/manager.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "display/netplot.h"
#include "display/tunplot.h"
#include "processor/PluginProcessor.h"
#include "processor/message_storage.h"
#include "processor/note_messages.h"
#include "processor/pitch.h"
#include "tuning/event_report.h"

const manager_hub_ops* manager_hub = nullptr;

namespace {

constexpr int empty_ticks_before_reset = 20;  // the reset comes on the 21st tick without notes
constexpr unsigned char all_sound_off = 120;

// Missing trailing exponents are 0, so {0} and {0, 0} are the same point.
bool Same_position(const std::vector<int>& a, const std::vector<int>& b) {
  auto at = [](const std::vector<int>& v, std::size_t k) { return k < v.size() ? v[k] : 0; };
  for (std::size_t k = 0, n = std::max(a.size(), b.size()); k < n; ++k)
    if (at(a, k) != at(b, k)) return false;
  return true;
}

// Whether the release of a note already waits in its owner's list (a request repeated before the owner's
// next block). Caller holds mtx_lirvane, so the note cannot end meanwhile.
bool Release_pending(const Note& note, Processor& owner) {
  const auto bytes = Release_bytes(note.ch_in, note.key_in);
  const Midi_message release(bytes.begin(), bytes.end());
  const Midi_message breath = {Status(0xB0, note.ch_in), 2, 0};
  Manager& m = *owner.manager;
  std::lock_guard<std::mutex> lock(m.mtx_L_midi);
  for (std::size_t i = 0; i + 1 < m.L_midi.size(); ++i)
    if (m.L_midi[i] == release && m.L_midi[i + 1] == breath) return true;
  return false;
}

// Ends a note through its owner, once: the toggle would turn a second release into a new note.
// Returns false when no instance owns the note. Caller holds mtx_lirvane.
bool Release_once(const Note& note) {
  Processor* owner = Processor::Owner_of(note);
  if (!owner) return false;
  return Release_pending(note, *owner) || Processor::Queue_release_to_owner(note, true);
}

// The sounding notes of the shared lattice with absolute positions; caller holds mtx_lirvane.
std::vector<Note> Absolute_notes() {
  std::vector<Note> notes = lirvane1->L_notes;
  for (Note& n : notes) n.L_n = n.L_n + lirvane1->Ln_min;
  return notes;
}

// A note read from a chord-list file or a saved state can carry anything.
bool Playable(const Note& n) {
  return n.ch_in >= 0 && n.ch_in < 16 && n.key_in >= 0 && n.key_in < 128 && n.vel >= 0 && n.vel < 128 &&
         n.key_out >= 0 && n.key_out < 128 && n.ch_out >= 0 && n.ch_out < 16;
}

// A sounding note takes a new velocity through the instance that plays it: controller 9 names the note's
// output channel, controller 2 carries the velocity, and only the owner's treatment finds the note by
// them. A note whose owner is gone is left as it is. Caller holds mtx_lirvane.
void Queue_voice(const Note& note, int vel) {
  Processor* owner = Processor::Owner_of(note);
  if (!owner) return;
  Manager& m = *owner->manager;
  std::lock_guard<std::mutex> lock(m.mtx_L_midi);
  Append_message(m.L_midi, {Status(0xB0, note.ch_in), 9, Data_byte(note.ch_out)});
  Append_message(m.L_midi, {Status(0xB0, note.ch_in), 2, Data_byte(vel)});
}

// Controller 120 on every channel of a manager's list: that instance's output falls silent.
void Queue_all_sound_off(Manager& m) {
  std::lock_guard<std::mutex> lock(m.mtx_L_midi);
  for (int c = 0; c < 16; ++c) Append_message(m.L_midi, {Status(0xB0, c), all_sound_off, 0});
}

// Releases every note of the shared lattice through its owner, then silences every instance's output.
// A note whose owner is gone can be ended by nobody: it leaves the lattice at once. Caller holds
// mtx_lirvane.
void Release_everything() {
  std::vector<int> orphans;
  for (const Note& note : lirvane1->L_notes)
    if (!Release_once(note)) orphans.push_back(note.owner);
  for (int owner : orphans) lirvane1->Remove_owner(owner);
  for (Processor* p : L_processors)
    if (p->manager) Queue_all_sound_off(*p->manager);
}

}  // namespace

bool Manager::Meter_tick() const { return tuning->meter_period > 0 && tick % tuning->meter_period == 0; }

void Manager::Mark_views() {
  if (tunplot) tunplot->changed = 1;
  if (netplot) netplot->changed = 1;
}

void Manager::Exchange() {
  Exchange_sides();
  Reset_after_silence();
}

void Manager::Exchange_sides() {
  Tuning& a = *processor->tuning1;
  if (a.changed > 0) {
    Data_processor_to_manager();
    Mark_views();
  }
  if (changed > 0) {
    Data_manager_to_processor();
    changed = 0;
  } else if (changed == 0 && Meter_tick()) {
    bool meters_moved;
    {
      std::lock_guard<std::mutex> lock(processor->mtx_tuning1);
      // A not-a-number meter differs from everything, itself included.
      meters_moved = a.latency != tuning->latency || a.latency_mean != tuning->latency_mean;
    }
    if (meters_moved) {
      Data_processor_to_manager();
      Mark_views();
      if (changed > 0) {
        Data_manager_to_processor();
        changed = 0;
      }
    }
  }

  bool new_analysis;
  {
    std::lock_guard<std::mutex> lock(processor->mtx_pitch1);
    new_analysis = processor->pitch1->new_analysis > 0;
  }
  if (new_analysis) Data_processor_pitch_to_manager();
  if (pitch->new_settings > 0) Data_pitch_manager_to_processor();
}

void Manager::Reset_after_silence() {
  if (opt_ajust_pitch != 1) return;
  if (!lattice->L_notes.empty()) {
    n_empty_ticks = 0;
  } else if (n_empty_ticks++ >= empty_ticks_before_reset) {
    Reset_pitch();
    n_empty_ticks = 0;
    if (netplot) netplot->reset_range = 1;
  }
}

void Manager::Data_processor_to_manager() {
  Tuning& g = *tuning;
  Tuning& a = *processor->tuning1;
  // A GUI change still waiting for its push is not taken back by the audio side's older value.
  const bool pending = changed > 0;
  const bool meters = Meter_tick();
  // key_min moved here ("Adjust key_min") and not pushed yet stays, and stays to be pushed: the playing
  // moves the audio side's too.
  const bool key_min_moved = seen.known && g.key_n_ref != seen.key_n_ref;
  const int key_min_seen = seen.key_n_ref;
  bool hold_changed = false;
  {
    std::lock_guard<std::mutex> lock_tuning(processor->mtx_tuning1);
    if (!key_min_moved) g.key_n_ref = a.key_n_ref.load();
    g.vel_last = a.vel_last;
    g.vel_note = a.vel_note;
    g.bite_value = a.bite_value;
    if (!pending) {
      g.key_ref = a.key_ref;
      g.L_shift = a.L_shift;
      g.col = a.col;
    }
    if (meters) {
      g.latency = a.latency;
      a.latency = 0.0;
      g.latency_mean = a.latency_mean;
    }
    Copy_lattice_figures();
    if (!pending) {
      hold_changed = g.hold != a.hold;
      g.hold = a.hold;
      g.opt_pre_filter = a.opt_pre_filter;
      seen.hold = a.hold;
    }
    a.changed = 0;
  }
  Remember_seen();
  if (key_min_moved) seen.key_n_ref = key_min_seen;

  Show_controls(hold_changed, meters);
}

void Manager::Copy_lattice_figures() {
  // Assigning over the copy's notes reuses their storage: the audio thread waits for this hold.
  std::lock_guard<std::mutex> lock(mtx_lirvane);
  lattice->Ln_min = lirvane1->Ln_min;
  lattice->X_ref = lirvane1->X_ref;
  lattice->dis_Ln_min = lirvane1->dis_Ln_min;
  lattice->L_notes = lirvane1->L_notes;
  lattice->N_lead = lirvane1->N_lead;
  lattice->dis_tot = lirvane1->dis_tot;
}

void Manager::Remember_lattice() {
  seen.Ln_min = lattice->Ln_min;
  seen.X_ref = lattice->X_ref;
  seen.dis_Ln_min = lattice->dis_Ln_min;
  seen.lattice_known = true;
}

void Manager::Take_lattice() {
  Copy_lattice_figures();
  Remember_lattice();
}

void Manager::Remember_seen() {
  Remember_lattice();
  seen.key_n_ref = tuning->key_n_ref;
  seen.vel_last = tuning->vel_last;
  seen.vel_note = tuning->vel_note;
  seen.known = true;
}

void Manager::Show_controls(bool hold_changed, bool meters) {
  if (!p_com || !manager_hub) return;
  const Tuning& g = *tuning;
  if (hold_changed && manager_hub->Show_hold) manager_hub->Show_hold(p_com, g.hold);
  if (!manager_hub->Show_meter) return;
  auto show = [&](Manager_meter m, double v, int colour) {
    manager_hub->Show_meter(p_com, m, v, colour);
  };
  show(Meter_lead, lattice->N_lead / 30.0, 0);
  show(Meter_dis_Ln_min, lattice->dis_Ln_min / 30.0, 0);
  show(Meter_dis_tot, lattice->dis_tot / 30.0, 0);
  if (meters) {
    show(Meter_load, g.latency, 0);
    show(Meter_load_mean, g.latency_mean, 0);
  }
  const int bite_colour = g.bite_value < g.bite_threshold1   ? int(0xFFFFFFFFu)   // white
                          : g.bite_value < g.bite_threshold2 ? int(0xFF00FF00u)   // green
                                                             : int(0xFFFF0000u);  // red
  show(Meter_bite, g.bite_value / 127.0, bite_colour);
}

void Manager::Print_event() const {
  const auto since = std::chrono::steady_clock::now() - (processor ? processor->time_block : std::chrono::steady_clock::time_point{});
  ::Print_event(std::cout, details, *lattice, tuning->key_n_ref, std::chrono::system_clock::now(),
                std::chrono::duration<double>(since).count());
}

void Manager::Data_manager_to_processor() {
  Tuning& g = *tuning;
  Tuning& a = *processor->tuning1;
  // Only this thread writes the audio side's i_dim, so it can be read without the lock. The table is
  // built here, before the lock that the audio thread waits on, and only swapped in under it.
  const bool new_table = g.i_dim != a.i_dim;
  if (new_table) {
    // A handler that changed the dimension has built the GUI side's table already; a state load has not
    // (the build also brings a damaged i_dim back into range).
    if (g.TR_i_dim != g.i_dim) g.Create_rational_table();
    TR_Ln_next = g.TR_Ln;
    TR_x_next = g.TR_x;
    TR_code_next = g.TR_code;
  }
  // The same for the temperament list, which only this thread writes on the audio side: copied when it
  // differs, before the lock (a list of a thousand entries takes far longer than the block allows).
  const bool new_list = g.L_temperaments != a.L_temperaments || g.L_temperaments_name != a.L_temperaments_name;
  if (new_list) {
    L_temperaments_next = g.L_temperaments;
    L_temperaments_name_next = g.L_temperaments_name;
  }
  // Settings that the playing moves too are written only when the user changed them here since the
  // two sides last agreed; otherwise the audio side's newer value stands.
  auto user_changed = [&](int gui, int last) { return !seen.known || gui != last; };
  {
    std::lock_guard<std::mutex> lock_tuning(processor->mtx_tuning1);
    a.temperament = g.temperament;
    if (new_list) {
      a.L_temperaments_name.swap(L_temperaments_name_next);
      a.L_temperaments.swap(L_temperaments_next);
    }
    a.leader = g.leader;
    if (new_table) {
      a.i_dim = g.i_dim;
      a.N_per_semitone = g.N_per_semitone;
      a.TR_Ln.swap(TR_Ln_next);
      a.TR_x.swap(TR_x_next);
      a.TR_code.swap(TR_code_next);
    }
    a.N_keys = g.N_keys;
    if (user_changed(g.key_n_ref, seen.key_n_ref)) a.key_n_ref = g.key_n_ref.load();
    a.key_ref = g.key_ref;
    a.L_shift = g.L_shift;
    a.col = g.col;
    if (user_changed(g.vel_last, seen.vel_last)) a.vel_last = g.vel_last;
    if (user_changed(g.vel_note, seen.vel_note)) a.vel_note = g.vel_note;
    a.opt_mute_EC = g.opt_mute_EC;
    a.opt_select = g.opt_select;
    a.ch_out_min = g.ch_out_min;
    a.ch_out_max = g.ch_out_max;
    a.ch_in = g.ch_in;
    a.opt_sustain = g.opt_sustain;
    a.opt_pre_filter = g.opt_pre_filter;
    if (user_changed(g.hold, seen.hold)) a.hold = g.hold;
    a.opt_no_pitchbend = g.opt_no_pitchbend.load();
    a.opt_syn = g.opt_syn;
    a.opt_transform_midi_out = g.opt_transform_midi_out;

    std::lock_guard<std::mutex> lock(mtx_lirvane);
    if (!seen.lattice_known || !Same_position(lattice->Ln_min, seen.Ln_min) || lattice->X_ref != seen.X_ref ||
        lattice->dis_Ln_min != seen.dis_Ln_min) {
      lirvane1->Ln_min = lattice->Ln_min;
      lirvane1->X_ref = lattice->X_ref;
      lirvane1->dis_Ln_min = lattice->dis_Ln_min;
    }
  }
  // What was not written equals what was last seen, so the GUI side's values are now the common ones.
  Remember_seen();
  seen.hold = g.hold;
  if (new_table) {  // the old table is freed here, not under the lock
    std::vector<std::vector<int>>().swap(TR_Ln_next);
    std::vector<double>().swap(TR_x_next);
  }
  if (new_list) {
    decltype(L_temperaments_next)().swap(L_temperaments_next);
    decltype(L_temperaments_name_next)().swap(L_temperaments_name_next);
  }
}

void Manager::Data_processor_pitch_to_manager() {
  if (verbose) std::cout << "Manager::Data_processor_pitch_to_manager()" << std::endl;
  Pitch& g = *pitch;
  {
    std::lock_guard<std::mutex> lock(processor->mtx_pitch1);
    Pitch& a = *processor->pitch1;
    g.fs = a.fs;
    g.n_block = a.n_block;
    g.K_blocks = a.K_blocks;
    g.velocity = a.velocity;
    g.key_on = a.key_on;
    g.pitch_prev = a.pitch_prev;
    g.period = a.period;
    g.pitch_detected = a.pitch_detected;
    g.pitch_low = a.pitch_low;
    g.pitch_high = a.pitch_high;
    g.pos_target = a.pos_target;
    g.pitch_flute = a.pitch_flute;
    g.d_min = a.d_min;
    g.L_signal = a.L_signal;
    a.new_analysis = 0;
  }
  g.redraw = 1;
}

void Manager::Data_pitch_manager_to_processor() {
  if (verbose) std::cout << "Manager::Data_pitch_manager_to_processor()" << std::endl;
  Pitch& g = *pitch;
  {
    std::lock_guard<std::mutex> lock(processor->mtx_pitch1);
    Pitch& a = *processor->pitch1;
    a.opt_detect_pitch = g.opt_detect_pitch;
    a.opt_audio_to_midi = g.opt_audio_to_midi;
    a.fmin = g.fmin;
    a.fmax = g.fmax;
    a.log_power_min = g.log_power_min;
    a.seuil_C = g.seuil_C;
    a.r = g.r;
    a.opt_variable_steps = g.opt_variable_steps;
    a.I0 = g.I0;
    a.a_vel = g.a_vel;
    a.n_note_seuil = g.n_note_seuil;
    a.n_blank_seuil = g.n_blank_seuil;
    a.x_seuil = g.x_seuil;
    a.prec_pitch = g.prec_pitch;
    a.opt_slide_flute = g.opt_slide_flute;
    a.pos_ref = g.pos_ref;
    a.pos_min = g.pos_min;
    a.pos_max = g.pos_max;
    a.pos = g.pos;
    a.Dx1 = g.Dx1;
    a.Dx2 = g.Dx2;
  }
  g.new_settings = 0;
}

void Manager::Reset_pitch() {
  std::lock_guard<std::mutex> lock(mtx_lirvane);
  if (!lirvane1) return;
  std::lock_guard<std::mutex> lock_list(mtx_L_midi);
  if (!lirvane1->L_notes.empty()) return;
  lirvane1->Ln_min = {0};
  lirvane1->X_ref = lirvane1->X0;
  lirvane1->dis_Ln_min = 0.0;
  for (Processor* p : L_processors) {
    p->tuning1->key_n_ref = int(lirvane1->X0);
    p->tuning1->changed = 1;
  }
}

void Manager::play_chord() {
  std::vector<Note> chord_notes;
  if (chord >= 0 && chord < int(L_chords.size())) {
    for (const Note& n : L_chords[std::size_t(chord)]) {
      if (Playable(n))
        chord_notes.push_back(n);
      else
        std::cout << "Manager::play_chord(): a note of chord " << chord << " is skipped: channel " << n.ch_in
                  << ", key " << n.key_in << ", velocity " << n.vel << " out of range" << std::endl;
    }
  } else {
    std::cout << "Manager::play_chord(): chord " << chord << " is not in the chord list of " << L_chords.size()
              << std::endl;
  }
  // The sounding notes are copied under the lattice lock, compared with the chord outside it, and the
  // lock is taken again only to queue: the audio thread waits for the queueing alone. A note that ends in
  // between drops its release and ignores its velocity pair.
  {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    L_notes_work = lirvane1->L_notes;  // reuses the copies' storage
    for (Note& n : L_notes_work) n.L_n = n.L_n + lirvane1->Ln_min;
  }
  const std::vector<Note>& sounding = L_notes_work;
  int vel_min = 127;
  for (const Note& s : sounding) vel_min = std::min(vel_min, s.vel);
  if (!chord_notes.empty()) {
    auto same = [](const Note& a, const Note& b) { return a.ch_in == b.ch_in && Same_position(a.L_n, b.L_n); };
    std::vector<const Note*> ended;
    std::vector<std::pair<const Note*, int>> voiced;  // a sounding note and the chord's velocity
    std::vector<const Note*> started;
    for (const Note& s : sounding)
      if (std::none_of(chord_notes.begin(), chord_notes.end(), [&](const Note& n) { return same(s, n); }))
        ended.push_back(&s);
    for (const Note& n : chord_notes) {
      auto s = std::find_if(sounding.begin(), sounding.end(), [&](const Note& x) { return same(x, n); });
      if (s != sounding.end())
        voiced.emplace_back(&*s, n.vel);  // already sounding: only the chord's velocity
      else
        started.push_back(&n);
    }
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    for (const Note* s : ended) Release_once(*s);
    for (const auto& [s, vel] : voiced) Queue_voice(*s, vel);
    std::lock_guard<std::mutex> lock_list(mtx_L_midi);
    for (const Note* n : started)
      processor->Add_STM_message_note_on(0, n->ch_in, n->key_in, n->L_n, n->lead, n->ch_out, n->key_out, n->vel,
                                         n->pitch_out - n->key_out, L_midi);
  }
  vel_chord = vel_min;
  if (p_com && manager_hub && manager_hub->Met_a_jour_Manager_vel_chord) manager_hub->Met_a_jour_Manager_vel_chord(p_com);
}

void Manager::Set_total_volume(int value) {
  vel_chord = value;
  int vel_max = 0, vel_min = 127;
  for (const Note& n : lattice->L_notes) {
    vel_max = std::max(vel_max, n.vel);
    vel_min = std::min(vel_min, n.vel);
  }
  if (vel_min - vel_max + 127 < vel_chord) {
    vel_chord = vel_min - vel_max + 127;
    if (p_com && manager_hub && manager_hub->Met_a_jour_Manager_vel_chord) manager_hub->Met_a_jour_Manager_vel_chord(p_com);
  }
  std::lock_guard<std::mutex> lock(mtx_lirvane);
  for (const Note& n : lattice->L_notes) Queue_voice(n, n.vel + vel_chord - vel_min);
}

void Manager::Re_Emit_chord() {
  std::cout << " Manager::Re_Emit_chord()" << std::endl;
  std::size_t n_notes;
  {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    std::vector<Note> notes = Absolute_notes();
    n_notes = notes.size();
    // A note whose release still waits is already being sent again by an earlier call: a second
    // note-on group would end it.
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [](const Note& n) {
                                 Processor* owner = Processor::Owner_of(n);
                                 return !owner || Release_pending(n, *owner);
                               }),
                notes.end());
    Release_everything();
    // Each note starts again through the instance that played it, after its release in the same list.
    for (const Note& n : notes) {
      Processor* owner = Processor::Owner_of(n);
      Manager& m = *owner->manager;
      std::lock_guard<std::mutex> lock_list(m.mtx_L_midi);
      owner->Add_STM_message_note_on(0, n.ch_in, n.key_in, n.L_n, n.lead, n.ch_out, n.key_out, n.vel,
                                     n.pitch_n - n.key_out, m.L_midi);
    }
  }
  std::cout << " Manager.cc, L_notes.size() =" << n_notes << std::endl;
}

void Manager::Reset_all_notes() {
  std::lock_guard<std::mutex> lock(mtx_lirvane);
  if (lirvane1) Release_everything();
}

void Manager::Reset_notes() {
  std::lock_guard<std::mutex> lock(mtx_lirvane);
  if (!lirvane1) return;
  for (const Note& note : lirvane1->L_notes)
    if (note.owner == processor->owner_id) Release_once(note);
  Queue_all_sound_off(*this);
}
