// Chord change: every sounding note of the tuning's input channel is tried on the keys around it, each keeps
// the alternative of the wanted rank of dissonance, and one of them moves there. The move is queued as
// ordinary input MIDI for the block loop, which retunes the new note like any other.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "tuning/tuning.h"

namespace {
struct Alternative {
  int key;
  double dis;
};

struct Move {
  const Note* note;
  int key_new;
};

bool Key_allowed(int key, int layout) {
  const int r = Pitch_class(key);
  if (layout == 1) return r == 0 || r == 2 || r == 4 || r == 5 || r == 7 || r == 9;
  if (layout == 2) return r == 0 || r == 4 || r == 7 || r == 9;
  return true;
}

std::size_t Chosen_move(const std::vector<Move>& moves, int opt_candidate) {
  std::size_t k = 0;
  switch (opt_candidate) {
    case 1:
      return moves.size() - 1;
    case 2:
      for (std::size_t i = 1; i < moves.size(); i++)
        if (moves[i].key_new < moves[k].key_new) k = i;
      return k;
    case 3: {
      int highest = 0;
      for (std::size_t i = 0; i < moves.size(); i++)
        if (moves[i].key_new > highest) {
          highest = moves[i].key_new;
          k = i;
        }
      return k;
    }
    case 4:
      return std::size_t(std::rand()) % moves.size();
    default:
      return 0;
  }
}
}  // namespace

void Tuning::Change_chord() {
  if (fp == 1) {
    // The audio side never runs it: the search asks the pitch choice for every key tried.
    const char* refusal =
        "Error,  Tuning::Change_chord() is not supposed to be used by the processor (too slow). We return.";
    if (tuning_panel && tuning_panel->Audio_side_line)
      tuning_panel->Audio_side_line(*this, refusal);
    else
      std::cout << refusal << std::endl;
    return;
  }
  std::vector<const Note*> notes;
  if (p_lirvane)
    for (const Note& n : p_lirvane->L_notes)
      if (n.ch_in == ch_in) notes.push_back(&n);

  std::vector<Move> moves;
  std::vector<Alternative> kept;
  std::vector<Candidate> candidates;
  std::vector<int> L_n;
  for (const Note* n : notes) {
    kept.clear();
    for (int s = shift_key_min; s <= shift_key_max; s++) {
      const int b = n->key_in + s;
      if (!Key_allowed(b, N_keys) || b < I_key_min || b > I_key_max || b < 0 || b > 127) continue;
      double d, x_low, x_high;
      int level;
      const double p = Choose_pitch(b, N_keys, L_n, d, candidates, 0, x_low, x_high, level);
      if (opt_force_change == 1 && std::fabs(n->pitch_n - p) < 0.001) continue;
      bool same = false;
      for (const Note* other : notes) {
        if (other == n) continue;
        if (opt_avoid_same == 0 && b == other->key_in) same = true;
        if (opt_avoid_same == 1 && Pitch_class(b - other->key_in) == 0) same = true;
      }
      if (!same) kept.push_back({b, d});
    }
    if (kept.empty()) continue;
    // The (best_reson + 1)-th least dissonant, the earliest on ties; the most dissonant when fewer.
    std::size_t rank = 0;
    if (best_reson >= 0) {
      std::stable_sort(kept.begin(), kept.end(),
                       [](const Alternative& x, const Alternative& y) { return x.dis < y.dis; });
      rank = std::min(std::size_t(best_reson), kept.size() - 1);
    }
    moves.push_back({n, kept[rank].key});
  }
  if (moves.empty()) {
    std::cout << "tuning.cc, changechord(),  no candidat on ch_in=" << ch_in << std::endl;
    return;
  }
  const Move& m = moves[Chosen_move(moves, opt_candidate)];
  const Note& old = *m.note;
  const unsigned char ch = static_cast<unsigned char>(old.ch_in & 0x0F);
  // The note is ended by the output of the instance that owns it, this one included, through the release
  // that ends a sounding note even while the hold is on; the owner's list is drained before this tuning's,
  // so the release comes before the new key. A note with no owner (a plug-in-free build) ends here.
  const bool ended_by_owner =
      tuning_panel && tuning_panel->Release_to_owner && tuning_panel->Release_to_owner(*this, old);
  std::lock_guard<std::mutex> lock(mtx_L_midi);
  if (!ended_by_owner) {
    L_midi.push_back({static_cast<unsigned char>(0x80 + ch), static_cast<unsigned char>(old.key_in), 127});
    L_midi.push_back({static_cast<unsigned char>(0xB0 + ch), 2, 0});
  }
  L_midi.push_back({static_cast<unsigned char>(0x90 + ch), static_cast<unsigned char>(m.key_new),
                    static_cast<unsigned char>(old.vel & 0x7F)});
}
