// The note treatment: every MIDI message of a block, from an internal source or from the host, applied to
// the instance's audio-side tuning, its per-input-channel tables and the shared lattice. A note-on becomes
// a note of the lattice with its own output channel and leaves as its note-on group; a note-off removes the
// note and leaves as its note-off group; a few controllers carry the position code in.
//
// Notes belong to the instance that started them: duplicate check, toggle, note-off lookup and velocity and
// bend updates match only this instance's notes (owner_id), while the pitch choice hears every note.
// Input is checked before it indexes anything; what fails a check is dropped (traced when verbose is on).
#include <cmath>

#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "processor/message_storage.h"
#include "processor/note_messages.h"
#include "processor/pitch.h"
#include "state/parameters.h"
#include "synth/midi.h"

namespace {

constexpr int n_channels = 16;

bool Is_channel(int c) { return c >= 0 && c < n_channels; }

void Raise_changed_everywhere() {  // caller holds mtx_lirvane
  for (Tuning* t : L_tunings1) t->changed = 1;
}

}  // namespace

Processor* Processor::Owner_of(const Note& note) {
  for (Processor* p : L_processors)
    if (p->owner_id == note.owner && p->manager) return p;
  return nullptr;
}

bool Processor::Queue_release_to_owner(const Note& note, bool wait) {
  Processor* owner = Owner_of(note);
  if (!owner) return false;
  Manager& m = *owner->manager;
  std::unique_lock<std::mutex> lock(m.mtx_L_midi, std::defer_lock);
  if (wait)
    lock.lock();
  else if (!lock.try_lock())
    return false;
  const auto release = Release_bytes(note.ch_in, note.key_in);
  Append_message(m.L_midi, release.data(), release.size());
  Append_message(m.L_midi, {Status(0xB0, note.ch_in), 2, 0});
  return true;
}

// The identity (input channel and key) under which a message of channel c and key k finds or enters its
// note: in mode 3 the sender's announced one. A sender that announced none (the SysEx form of the position
// code) leaves the message's own channel and key, which its note-off carries too.
void Processor::Received_identity(int c, int& ch, int& key) const {
  ch = c;
  if (tuning1->L_mode_ch[c] != 3) return;
  const int ch_a = tuning1->L_ch_in_ch[c], key_a = tuning1->L_key_in_ch[c];
  if (Is_channel(ch_a) && key_a >= 0) ch = ch_a, key = key_a;
}

void Processor::Treatment_midi_message(Midi_message& m, Midi_list& results) {
  const std::size_t n = m.size();
  if (n == 0) return;
  const int status = m[0];
  const int c = status & 0x0F;
  const int kind = status & 0xF0;
  if (status == 0xF0) {
    Position_sysex(m);
    return;
  }
  if (Is_release(m.data(), n)) {
    Release_road(c, m[1], results);
    return;
  }
  if (n > 3 || status < 0x80 || (n >= 2 && m[1] > 0x7F) || (n == 3 && m[2] > 0x7F)) {
    if (verbose) trace_queue.Printf(false, "message dropped: status %02x, %d bytes", status, int(n));
    return;
  }
  if (n == 2) {
    if (kind == 0xC0) Append_message(results, m.data(), n);
    return;
  }
  if (n != 3) return;

  // A note-on of velocity 0 is a note-off (MIDI 1.0): it must not toggle, and hold keeps it out.
  if (kind == 0x90 && m[2] == 0) m[0] = static_cast<unsigned char>(0x80 + c);
  bool toggled = false;
  if ((m[0] & 0xF0) == 0x90 && tuning1->opt_pre_filter == 1) {
    int ch, key = m[1];
    Received_identity(c, ch, key);
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    const int i = lirvane1->Find_note(ch, key, owner_id);
    if (i >= 0 && lirvane1->L_notes[std::size_t(i)].vel >= 0) {
      // The note-off of the arrival channel: its road reads the received identity from that channel's mode.
      m[0] = static_cast<unsigned char>(0x80 + c);
      toggled = true;
    }
  }
  switch (m[0] & 0xF0) {
    case 0x80:
      Note_off_road(m[0] & 0x0F, m[1], toggled, results);
      break;
    case 0x90:
      Note_on_road(c, m[1], m[2], results);
      break;
    case 0xB0:
      Controller_road(c, m[1], m[2], results);
      break;
    case 0xE0:
      Pitch_bend_road(c, m[1], m[2], results);
      break;
    default:
      break;
  }
}

void Processor::Note_on_road(int c, int k, int v, Midi_list& results) {
  Tuning& t = *tuning1;
  int ch_in = c, key_in = k;
  Received_identity(c, ch_in, key_in);
  int key_out = -1;
  double pitch_out = -1.0;
  {
    std::lock_guard<std::mutex> lock_tuning(mtx_tuning1);
    t.vel_note = v;
    double X_ref;
    int found;
    {
      std::lock_guard<std::mutex> lock(mtx_lirvane);
      X_ref = lirvane1->X_ref;
      L_ln_min_copy = lirvane1->Ln_min;
      found = lirvane1->Find_note(ch_in, key_in, owner_id);
      if (found >= 0 && lirvane1->L_notes[std::size_t(found)].ch_out < 0) found = -1;
    }
    t.ch_out = -1;
    if (found >= 0) {
      trace_queue.Printf(false, "Warning:  in  Tuning::If_note_on, ch_in=%d key_in=%d, already exists", ch_in, key_in);
      return;
    }
    const int lo = t.ch_out_min < 0 ? 0 : t.ch_out_min, hi = t.ch_out_max > 15 ? 15 : t.ch_out_max;
    for (int i = lo; i <= hi && t.ch_out < 0; ++i)
      if (t.L_ch_out[std::size_t(i)] == -1) t.ch_out = i;
    if (t.ch_out < 0) {
      trace_queue.Printf(true,
                         "*** Error in Tuning::If_note_on(): all channels out in [ch_out_min, ch_out_max]  are "
                         "already used. ");
      if (verbose) trace_queue.Printf(false, " Lirvane, Processor::note on. No more free channel  ch_out  =-1");
      return;
    }

    t.vel_last = v;
    Note& note = note_work;
    note.lead = t.leader;
    note.col = L_colors_ch[std::size_t(c)];
    note.pitch_in = -1.0;
    const double bend = t.L_bend_ch[std::size_t(c)];
    double dis = 0.0;
    const int mode = t.L_mode_ch[std::size_t(c)];
    if (mode == 2) {
      Detector_note(c, k, X_ref, note);
    } else if (mode == 3) {
      // The announced position, used once, relative to the reference.
      std::vector<int>& announced = t.L_Ln_ch[std::size_t(c)];
      L_n_work.assign(announced.begin(), announced.end());
      L_n_work.resize(N_primes, 0);
      std::fill(announced.begin(), announced.end(), 0);
      while (L_n_work.size() > 1 && L_n_work.back() == 0) L_n_work.pop_back();
      Sub_in_place(L_n_work, L_ln_min_copy);
      note.pitch_n = X_ref + Pitch_x(L_n_work);
      note.key_n = k;
      note.pitch_out = bend > -8.0 ? k + bend : note.pitch_n;
      note.lead = t.L_lead_ch[std::size_t(c)];
      note.col = L_colors_ch[std::size_t(ch_in)];
    } else {
      // Channel modes other than 2 and 3 (only 0 is ever sent) read the note as an ordinary one.
      const double p = t.Get_pitch(k, L_n_work, dis);
      note.key_n = k;
      note.pitch_n = p;
      note.pitch_out = bend > -8.0 ? p + bend : p;
    }
    note.ch_in = ch_in;
    note.key_in = key_in;
    note.vel = v;
    note.L_n = L_n_work;
    note.key_out = static_cast<int>(std::floor(note.pitch_n + 0.5));
    note.ch_out = t.ch_out;
    note.owner = owner_id;
    {
      std::lock_guard<std::mutex> lock(mtx_lirvane);
      Add_in_place(L_n_work, lirvane1->Ln_min);
      lirvane1->Add(note);
    }
    key_out = note.key_out;
    pitch_out = note.pitch_out;
    t.L_ch_out[std::size_t(t.ch_out)] = k;
    t.L_mode_ch[std::size_t(c)] = 0;
    t.L_bend_ch[std::size_t(c)] = -10.0;
    t.changed = 1;
  }
  Add_STM_message_note_on(Switch_value(tuning->opt_STM_mode), ch_in, key_in, L_n_work, t.leader, t.ch_out, key_out, v,
                          pitch_out - key_out, results);
}

// A note of the pitch detector: the lattice candidate nearest the detected pitch, or, with the slide
// flute, the one its servo can reach. Caller holds mtx_tuning1 (not mtx_lirvane).
void Processor::Detector_note(int c, int k, double X_ref, Note& note) {
  Tuning& t = *tuning1;
  const double bend = t.L_bend_ch[std::size_t(c)];
  const double p = bend > -8.0 ? k + bend : k;
  note.pitch_in = p;
  double dis_a = 0.0, dis_b = 0.0;
  int j = static_cast<int>(std::floor(t.key_n_ref + (p - X_ref) + 0.5));
  double A = t.Get_pitch(j, L_n_work, dis_a);
  const int s = A <= p ? 1 : -1;
  double B = t.Get_pitch(j + s, L_n_work2, dis_b);
  // Candidate pitches rise with the key; the bound only guards against a table that does not.
  for (int steps = 0; (p - B) * s >= 0 && steps < 128; ++steps) {
    std::swap(L_n_work, L_n_work2);
    A = B, dis_a = dis_b, j += s;
    B = t.Get_pitch(j + s, L_n_work2, dis_b);
  }
  bool chose_b = std::fabs(B - p) < std::fabs(A - p);
  {
    std::lock_guard<std::mutex> lock(mtx_pitch1);
    Pitch& d = *pitch1;
    const double x = (p - 60.0) / 31.0;
    const double y = (1.0 - x) * d.Dx1 + x * d.Dx2;
    if (d.opt_slide_flute == 0) {
      d.pitch_low = d.pitch_high = -1.0;
    } else {
      d.pitch_low = d.convert_pos_to_pitch(d.pos_max);
      d.pitch_high = d.pitch_low + y;
    }
    if (d.opt_slide_flute == 2) {
      const double r = d.convert_pos_to_pitch(d.pos_ref);
      const bool a_ok = d.pitch_low <= A && A <= d.pitch_high, b_ok = d.pitch_low <= B && B <= d.pitch_high;
      chose_b = a_ok && b_ok ? std::fabs(B - r) < std::fabs(A - r) : b_ok && !a_ok;
      const double chosen = chose_b ? B : A;
      d.pos_target = (a_ok || b_ok) && y != 0.0
                         ? static_cast<int>(d.pos_max + (d.pos_min - d.pos_max) * (chosen - d.pitch_low) / y)
                         : -1;
    }
    d.pitch_flute = chose_b ? B : A;
    d.new_analysis = 1;
  }
  if (chose_b) {
    std::swap(L_n_work, L_n_work2);
    j += s;
  }
  note.key_n = j;
  note.pitch_n = note.pitch_out = chose_b ? B : A;
}

// A release queued by the owner's own list names the note's identity itself: it ends the note when it still
// sounds, and starts nothing when it ended meanwhile.
void Processor::Release_road(int c, int k, Midi_list& results) {
  bool sounds;
  {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    const int i = lirvane1->Find_note(c, k, owner_id);
    sounds = i >= 0 && lirvane1->L_notes[std::size_t(i)].vel >= 0;
  }
  if (sounds)
    Note_off_road(c, k, true, results, true);
  else if (verbose)
    trace_queue.Printf(false, "release of ch_in=%d key_in=%d: the note no longer sounds", c, k);
}

void Processor::Note_off_road(int c, int k, bool toggled, Midi_list& results, bool identity) {
  Tuning& t = *tuning1;
  if (t.hold == 1 && !toggled) return;
  const int arrived = c;
  if (!identity) Received_identity(arrived, c, k);
  int ch_out = -1, key_out = -1;
  {
    std::lock_guard<std::mutex> lock_tuning(mtx_tuning1);
    t.vel_note = -1;
    {
      std::lock_guard<std::mutex> lock(mtx_lirvane);
      if (lirvane1->Find_note(c, k, owner_id) >= 0) lirvane1->Remove(c, k, ch_out, key_out, owner_id);
    }
    t.ch_out = ch_out;
    if (ch_out == -1) {
      trace_queue.Printf(false, "Error: note off not found in the list, ch_in=%d  key_in=%d", c, k);
      trace_queue.Printf(false, "Beware, in tuning.cc, ch_out == -1, do'nt send message");
      if (verbose) trace_queue.Printf(false, " Lirvane, Processor::note off. No note to cancel.");
      return;
    }
    if (Is_channel(ch_out)) t.L_ch_out[std::size_t(ch_out)] = -1;
    if (!identity) t.L_mode_ch[std::size_t(arrived)] = 0;  // a release does not use the channel's one-shot mode
    t.changed = 1;
  }
  if (verbose)
    trace_queue.Printf(false, " Lirvane, Processor::processBlock, note off ch_out=%d, key_out=%d", ch_out, key_out);
  Add_STM_message_note_off(Switch_value(tuning->opt_STM_mode), c, k, ch_out, key_out, results);
}

void Processor::Pitch_bend_road(int c, int l, int m, Midi_list& results) {
  Tuning& t = *tuning1;
  const double b = (128.0 * m + l - 8192.0) / 4096.0;
  int mode = t.L_mode_ch[std::size_t(c)];
  if (mode == 3) {
    t.L_bend_ch[std::size_t(c)] = b;
    return;
  }
  if (mode != 2) mode = 0;
  int ch_out;
  double offset = 0.0;
  bool changed = false;
  {
    std::lock_guard<std::mutex> lock_tuning(mtx_tuning1);
    t.L_bend_ch[std::size_t(c)] = b;
    ch_out = t.ch_out;
    if (ch_out == -1) return;
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    for (Note& note : lirvane1->L_notes) {
      if (note.ch_out != ch_out || note.ch_in != c || note.owner != owner_id) continue;
      if (mode == 0)
        note.pitch_out = note.pitch_n + b, offset = note.pitch_out - note.key_out;
      else
        note.pitch_in = note.key_in + b;
      changed = true;
    }
    if (changed) Raise_changed_everywhere();
  }
  if (mode == 0 && changed && Is_channel(ch_out)) {
    const int v = Bend_value(offset);
    Append_message(results, {Status(0xE0, ch_out), static_cast<unsigned char>(v % 128),
                             static_cast<unsigned char>(v / 128)});
  }
}

void Processor::Controller_road(int c, int n, int v, Midi_list& results) {
  Tuning& t = *tuning1;
  const unsigned char bytes[3] = {Status(0xB0, c), static_cast<unsigned char>(n), static_cast<unsigned char>(v)};
  if (source_midi && Midi::Passes_treatment(n)) {
    // The external synthesizer's range setting and sound controllers reach it untouched, on every channel.
    Append_message(results, bytes, 3);
    return;
  }
  switch (n) {
    case 0:
    case 32:
    case 120:
      Append_message(results, bytes, 3);
      break;
    case 1:
    case 20:
      Bite_rule(c, v);
      break;
    case 2:
      Breath_rule(c, v, results);
      break;
    case 3:
      parameters->req_change_chord.exchange(1);
      break;
    case 7:
      if (Is_channel(t.ch_out)) Append_message(results, {Status(0xB0, t.ch_out), 7, static_cast<unsigned char>(v)});
      break;
    case 9: {
      std::lock_guard<std::mutex> lock(mtx_tuning1);
      t.ch_out = v;
      t.ch_out_forced = 1;
      break;
    }
    case 14: {
      std::lock_guard<std::mutex> lock(mtx_tuning1);
      t.L_mode_ch[std::size_t(c)] = v;
      break;
    }
    case 15:
      if (!Is_channel(v)) {
        if (verbose) trace_queue.Printf(false, "controller 15 dropped: input channel %d outside 0..15", v);
        return;
      } else {
        std::lock_guard<std::mutex> lock(mtx_tuning1);
        t.L_ch_in_ch[std::size_t(c)] = v;
      }
      break;
    case 35: {
      std::lock_guard<std::mutex> lock(mtx_tuning1);
      t.L_key_in_ch[std::size_t(c)] = v;
      break;
    }
    case 41: {
      std::lock_guard<std::mutex> lock(mtx_tuning1);
      t.L_lead_ch[std::size_t(c)] = v != 0 ? 1 : 0;  // the lattice counts a note as leading or not
      break;
    }
    case 46: {
      std::lock_guard<std::mutex> lock(mtx_tuning1);
      t.val_cc46 = v;
      break;
    }
    default:
      break;
  }
  // The position code by controllers: read when this instance speaks it, and always on a channel that has
  // announced it (controller 14 = 3), as the groups the panel sends again do whatever the instance's form.
  if (Switch_value(tuning->opt_STM_mode) == 0 || t.L_mode_ch[std::size_t(c)] == 3)
    for (int i = 0; i < N_primes; ++i)
      if (n == code_Midi_Ln[std::size_t(i)]) t.L_Ln_ch[std::size_t(c)][std::size_t(i)] = Exponent_of_byte(v);
}

void Processor::Breath_rule(int c, int v, Midi_list& results) {
  Tuning& t = *tuning1;
  if (t.L_mode_ch[std::size_t(c)] == 3) return;  // the breath of a position code belongs to the sender's group
  std::lock_guard<std::mutex> lock_tuning(mtx_tuning1);
  t.vel_last = v;
  t.changed = 1;
  bool out = false;
  if (t.vel_note >= 0 && t.vel_note < v) {
    t.vel_note = v;
    out = true;
  }
  if (!out && t.hold != 0 && t.ch_out_forced != 1) return;  // while hold is on a held note's breath only rises
  {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    lirvane1->Change_vel_for_notes_from_ch_out(t.ch_out, c, v, owner_id);
  }
  if (Is_channel(t.ch_out)) Append_message(results, {Status(0xB0, t.ch_out), 2, static_cast<unsigned char>(v)});
  t.ch_out_forced = 0;
}

void Processor::Bite_rule(int c, int v) {
  Tuning& t = *tuning1;
  std::lock_guard<std::mutex> lock_tuning(mtx_tuning1);
  if (t.opt_sustain == 2) {
    if (v > t.bite_threshold1 && t.bite_value <= t.bite_threshold1) t.hold = 1 - t.hold;
    if (v > t.bite_threshold2 && t.bite_value <= t.bite_threshold2) {
      t.hold = 1 - t.hold;
      // Each note of the channel ends through the instance that started it. The owners' lists are only
      // try-locked, under mtx_lirvane: the audio thread never waits while it holds a lock.
      std::lock_guard<std::mutex> lock(mtx_lirvane);
      for (const Note& note : lirvane1->L_notes) {
        if (note.ch_in != c) continue;
        if (Queue_release_to_owner(note, false))
          trace_queue.Printf(false, "bite, send note on");
        else
          trace_queue.Printf(false, "try_lock fails");
      }
    }
  }
  t.bite_value = v;
  t.changed = 1;
}

void Processor::Position_sysex(const Midi_message& m) {
  const std::size_t n = m.size();
  if (n < 4 || m[1] != 0x7E || m[2] != 0x01 || m.back() != 0xF7) return;
  trace_queue.Printf(false, " Sysex, STM, Ln");
  if (n != std::size_t(N_primes) + 5) return;
  const int ch = m[3];
  bool valid = Is_channel(ch);
  for (int i = 0; i < N_primes; ++i) valid = valid && m[std::size_t(4 + i)] < 0x80;
  if (!valid) {
    if (verbose) trace_queue.Printf(false, "position SysEx dropped: channel or exponent byte out of range");
    return;
  }
  Tuning& t = *tuning1;
  std::vector<int>& announced = t.L_Ln_ch[std::size_t(ch)];
  announced.resize(N_primes);
  for (int i = 0; i < N_primes; ++i) announced[std::size_t(i)] = Exponent_of_byte(m[std::size_t(4 + i)]);
  t.L_mode_ch[std::size_t(ch)] = 3;
  // This form announces no identity: the note keeps the channel and key it arrives with, which its
  // note-off carries too, so an identity left from earlier controllers must not be used.
  t.L_ch_in_ch[std::size_t(ch)] = -1;
  t.L_key_in_ch[std::size_t(ch)] = -1;
}
