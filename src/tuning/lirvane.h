#pragma once
// The lattice of sounding notes.
//
// One shared lattice per process (`lirvane1`, for_processor 1) on which the audio-side tunings of every
// instance work, so that a note played through any instance is tuned against the notes of all of them;
// each instance also keeps a GUI-side copy (for_processor 0) that the manager overwrites on the GUI tick.
// Positions of the sounding notes are relative to the moving reference `Ln_min`.
#include <mutex>
#include <vector>

#include "tuning/divers.h"

class Com;
class Tuning;

// Owner ids of notes: every processor instance takes one at construction. Ids start at 1 and are never
// reused (unlike an instance's index in the registry or its address); 0 means "no owner" (notes read
// from a chord list, the GUI-side copies' own notes).
int New_owner_id();

// One sounding note.
class Note {
 public:
  int ch_in = 0;           // input MIDI channel 0..15 (a received note: the sender's input channel)
  int key_in = 60;         // input MIDI key
  int vel = 0;             // velocity, later the note's last breath value
  double pitch_in = -1.0;  // measured pitch of a detector note; -1 for MIDI notes
  int lead = 1;            // 1: leading note (counts in the dissonance sums, may become the reference)
  int key_n = 60;          // the key the pitch was chosen for
  std::vector<int> L_n;    // position relative to the lattice reference
  double pitch_n = 60.0;   // chosen pitch in semitones (60 = middle C)
  double dis = 0.0;        // dissonance with respect to the other leading notes
  int ch_out = 0;          // output MIDI channel
  int key_out = 60;        // pitch_n rounded, halves upward
  double pitch_out = 60.0; // pitch sent: pitch_n plus the input channel's stored bend, if any
  int col = int(0xFFFF0000u);  // ARGB colour for the displays
  int owner = 0;           // owner id of the instance that started the note (not part of the text form)
};

class Lirvane {
 public:
  explicit Lirvane(int for_processor);
  ~Lirvane();

  int verbose = 0;
  int for_processor;           // 1: the shared lattice of the audio side; 0: a GUI-side copy
  Com* p_com = nullptr;        // set while the editor is open
  double X0 = 60.0;            // pitch of the lattice origin
  std::vector<int> Ln_min;     // the reference: position of the reference note relative to the origin
  double X_ref = 60.0;         // X0 + Pitch_x(Ln_min)
  double dis_Ln_min = 0.0;     // Dis(Ln_min)
  int N_lead = 0;              // leading notes, counted by Change_reference
  std::vector<Note> L_notes;   // sounding notes in order of arrival
  double dis_tot = 0.0;        // sum of Dis(L_i - L_j) over the unordered pairs of leading notes

  // Appends a filled-in note, updates the dissonances and the reference and raises every audio-side
  // tuning's `changed`. Caller holds mtx_lirvane.
  void Add(const Note& note);
  // Removes the first note with that input channel and key (and owner, when owner != 0) and gives back
  // its ch_out and key_out; returns 1, or 0 with ch_out = key_out = -1 and an error line when no such
  // note sounds. Caller holds mtx_lirvane.
  int Remove(int ch_in, int key_in, int& ch_out, int& key_out, int owner = 0);
  // Removes every note of one owner (an instance that goes away); returns how many left.
  // Caller holds mtx_lirvane.
  int Remove_owner(int owner);
  // Index in L_notes of the first note with that input channel and key (and owner, when owner != 0),
  // or -1.
  int Find_note(int ch_in, int key_in, int owner = 0) const;
  // Recounts the leading notes and moves the reference to the least dissonant one.
  void Change_reference();
  // Dissonance of a position with respect to the leading notes; 0 without any. Takes no lock.
  double Dis_A(const std::vector<int>& L) const;
  // Sets vel of the notes with that ch_out and ch_in (and owner, when owner != 0); raises every
  // audio-side tuning's `changed` when one changed. Caller holds mtx_lirvane.
  void Change_vel_for_notes_from_ch_out(int ch_out, int ch_in, int vel, int owner = 0);

 private:
  void Remove_at(std::size_t i);  // bookkeeping, reference move and erase of note i
  // Records of removed notes kept with their position storage, so that Add and Remove on the audio
  // thread reuse memory instead of allocating.
  std::vector<Note> L_spare_notes;
};

// Process-wide state of the shared lattice, all guarded by mtx_lirvane (plain, not recursive; an
// instance's tuning mutex is always taken before it).
extern std::mutex mtx_lirvane;
// The shared lattice; null while no instance exists. The first instance creates it, the last deletes it.
extern Lirvane* lirvane1;
// The audio-side tunings of the live instances, in the order of the instance registry. The lattice raises
// their `changed` flag and writes their `key_n_ref`. An instance appends its audio-side tuning when it
// enters the registry and removes it, under the same hold of mtx_lirvane, before deleting it.
extern std::vector<Tuning*> L_tunings1;
