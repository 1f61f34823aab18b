#include "tuning/lirvane.h"

#include <atomic>
#include <iostream>

#include "tuning/tuning.h"

std::mutex mtx_lirvane;
Lirvane* lirvane1 = nullptr;
std::vector<Tuning*> L_tunings1;

int New_owner_id() {
  static std::atomic<int> last{0};
  return ++last;
}

namespace {
// Enough for every output channel of several instances; beyond it the lists grow like any vector.
constexpr std::size_t notes_reserved = 128;

void raise_changed() {
  for (Tuning* t : L_tunings1) t->changed = 1;
}
}  // namespace

Lirvane::Lirvane(int for_processor_) : for_processor(for_processor_), Ln_min{0} {
  Ln_min.reserve(N_primes);
  if (for_processor) {
    L_notes.reserve(notes_reserved);
    L_spare_notes.resize(notes_reserved);
    for (Note& n : L_spare_notes) n.L_n.reserve(N_primes);
  }
}

Lirvane::~Lirvane() {
  if (verbose) std::cout << "Lirvane::~Lirvane(), for_processor=" << for_processor << "\n";
}

double Lirvane::Dis_A(const std::vector<int>& L) const {
  double d = 0.0;
  for (const Note& n : L_notes)
    if (n.lead != 0) d += Dis_diff(L, n.L_n);
  return d;
}

void Lirvane::Add(const Note& note) {
  double dis = Dis_A(note.L_n);
  if (note.lead == 1) {
    dis_tot += dis;
    for (Note& j : L_notes) j.dis += Dis_diff(note.L_n, j.L_n);
  }
  if (!L_spare_notes.empty()) {
    L_notes.push_back(std::move(L_spare_notes.back()));
    L_spare_notes.pop_back();
    L_notes.back() = note;  // copies into the spare record's storage
  } else {
    L_notes.push_back(note);
  }
  L_notes.back().dis = dis;
  if (note.lead == 1) Change_reference();
  raise_changed();
  if (verbose) std::cout << " lirvane.cc, Add, L_notes.size()=" << L_notes.size() << " dis_tot =" << dis_tot << "\n";
}

int Lirvane::Find_note(int ch_in, int key_in, int owner) const {
  for (std::size_t i = 0; i < L_notes.size(); i++) {
    const Note& n = L_notes[i];
    if (n.ch_in == ch_in && n.key_in == key_in && (owner == 0 || n.owner == owner)) return int(i);
  }
  return -1;
}

void Lirvane::Remove_at(std::size_t i) {
  const Note& r = L_notes[i];
  bool was_lead = r.lead == 1;
  if (was_lead) {
    dis_tot -= r.dis;
    for (Note& j : L_notes) j.dis -= Dis_diff(j.L_n, r.L_n);
  }
  // Keep the record (and its position storage) for a later Add; erase then only moves the others down.
  L_spare_notes.push_back(std::move(L_notes[i]));
  L_notes.erase(L_notes.begin() + long(i));
  if (L_notes.empty()) {
    N_lead = 0;  // the reference stays where it was, but no leading note sounds any more
  } else if (was_lead) {
    Change_reference();
  }
}

int Lirvane::Remove(int ch_in, int key_in, int& ch_out, int& key_out, int owner) {
  int i = Find_note(ch_in, key_in, owner);
  ch_out = -1;
  key_out = -1;
  if (i >= 0) {
    ch_out = L_notes[std::size_t(i)].ch_out;
    key_out = L_notes[std::size_t(i)].key_out;
    Remove_at(std::size_t(i));
  }
  raise_changed();
  if (i < 0) std::cout << "Error: note off not found in the list, ch_in=" << ch_in << "  key_in=" << key_in << "\n";
  if (verbose)
    std::cout << " lirvane.cc, Remove, L_notes.size()=" << L_notes.size() << " dis_tot =" << dis_tot << "\n";
  return i >= 0 ? 1 : 0;
}

int Lirvane::Remove_owner(int owner) {
  int removed = 0;
  for (std::size_t i = L_notes.size(); i-- > 0;) {
    if (L_notes[i].owner != owner) continue;
    Remove_at(i);
    removed++;
  }
  if (removed) raise_changed();
  return removed;
}

void Lirvane::Change_reference() {
  N_lead = 0;
  const Note* c = nullptr;
  for (const Note& i : L_notes) {
    if (i.lead == 0) continue;
    N_lead++;
    if (c == nullptr || i.dis < c->dis) {
      c = &i;
    } else if (i.dis == c->dis) {
      // Equal dissonance: the smaller exponent at the highest differing prime wins; at the same place the
      // earlier note stays.
      std::size_t n = std::max(c->L_n.size(), i.L_n.size());
      auto at = [](const std::vector<int>& v, std::size_t k) { return k < v.size() ? v[k] : 0; };
      while (n > 1 && at(c->L_n, n - 1) == at(i.L_n, n - 1)) n--;
      if (n > 0 && at(c->L_n, n - 1) - at(i.L_n, n - 1) > 0) c = &i;
    }
  }
  if (c == nullptr) return;
  // s must be a copy: the chosen note's own L_n is shifted below. Fixed storage keeps the audio side
  // free of allocation.
  std::array<int, N_primes> s{};
  std::size_t ns = std::min(c->L_n.size(), std::size_t(N_primes));
  for (std::size_t k = 0; k < ns; k++) s[k] = c->L_n[k];
  int key_n = c->key_n;
  auto shift = [&](std::vector<int>& v, int sign) {
    if (v.size() < ns) v.resize(ns, 0);
    for (std::size_t k = 0; k < ns; k++) v[k] += sign * s[k];
    while (v.size() > 1 && v.back() == 0) v.pop_back();
  };
  shift(Ln_min, +1);
  X_ref = X0 + Pitch_x(Ln_min);
  dis_Ln_min = Dis(Ln_min);
  for (Note& n : L_notes) shift(n.L_n, -1);
  for (Tuning* t : L_tunings1) t->key_n_ref = key_n;
}

void Lirvane::Change_vel_for_notes_from_ch_out(int ch_out, int ch_in, int vel, int owner) {
  bool any = false;
  for (Note& n : L_notes) {
    if (n.ch_out == ch_out && n.ch_in == ch_in && (owner == 0 || n.owner == owner)) {
      n.vel = vel;
      any = true;
    }
  }
  if (any) raise_changed();
}
