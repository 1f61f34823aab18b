// The time-ordered list between the composer and the player: insertion after every event of the same
// time, the tie rule that merges a note's end with the next start of the same note, the operations that
// queue notes and modulations, and note names.
#include <iostream>

#include "composer/markov.h"

namespace {
// Takes no lock: the caller either holds mtx_liste or passes a copy of its own.
void Print_list(const std::list<Midi_event>& list) {
  std::cout << "         Liste avec " << list.size() << " elements" << std::endl;
  for (const Midi_event& e : list)
    std::cout << "        |  t=" << e.t << ", type=" << e.type << ", a/b=" << e.a << "/" << e.b << ", vol=" << e.vol
              << ", id=" << e.id_midi << std::endl;
}
}  // namespace

// The key is 12 times the octave digit plus the letter's offset, moved by one for an accidental:
// "A4" is 48 + 9 = 57, "B#5" is 60 + 11 + 1 = 72. On a refusal key keeps its old value.
bool convert_name_midi_to_key(const std::string& name, int& key) {
  if (name.empty() || name.back() < '0' || name.back() > '9') {
    std::cerr << "error name='" << name << "' has no octave digit in markov" << std::endl;
    return false;
  }
  // Semitones above C. An octave begins at C, so A and B lie above the C of the same digit: A5 is
  // 69, C5 is 60.
  static const int letters[7] = {9, 11, 0, 2, 4, 5, 7};  // A to G
  const char c = name[0];
  if (c < 'A' || c > 'G') {
    std::cerr << "error c='" << c << "' is not a note in markov" << std::endl;
    return false;
  }
  int k = 12 * (name.back() - '0') + letters[c - 'A'];
  if (name.size() >= 3) {  // the character before the octave is the accidental
    const char d = name[name.size() - 2];
    if (d == '#')
      k += 1;
    else if (d == 'b')
      k -= 1;
    else {
      std::cerr << "error d='" << d << "' is not #,b in markov" << std::endl;
      return false;
    }
  }
  key = k;
  return true;
}

// Copies the list under the lock and prints afterwards, so slow output does not hold up the other
// thread. The caller must not hold mtx_liste, which cannot be locked twice by one thread.
void Markov::Affiche_liste_event_midi() {
  std::list<Midi_event> copy;
  {
    std::lock_guard<std::mutex> lock(mtx_liste);
    copy = liste_event_midi;
  }
  Print_list(copy);
}

// Stores a copy of ev at its place in time, or, on a tie, stores nothing and removes the earlier
// note's end. The lock covers only the middle block, because the trace prints before and after it
// lock the list again.
void Markov::Insert_dans_liste_avec_bon_ordre(Midi_event& ev) {
  const bool trace = verbose != 0;
  if (trace) {
    std::cout << "   ----------------------" << std::endl
              << "   markov::Insert_dans_liste_avec_bon_ordre()" << std::endl
              << "     Il faut placer t=" << ev.t << ", type=" << ev.type << "  a/b=" << ev.a << "/" << ev.b
              << " vol=" << ev.vol << " id_midi=" << ev.id_midi << std::endl
              << "     La liste existante est:" << std::endl;
    Affiche_liste_event_midi();
  }
  bool first = false;
  bool at_front = false;
  {
    std::lock_guard<std::mutex> lock(mtx_liste);
    auto& list = liste_event_midi;
    if (list.empty()) {
      list.push_back(ev);
      first = true;
      if (trace) std::cout << "        C'est le  premier placement.." << std::endl;
    } else {
      bool tie = false;
      // Only a note's start can tie. With key 60 ending at t=1 and starting again at t=1, the
      // queued end is erased and the new start is left out, so the key is not struck again.
      if (opt_tie != 0 && (ev.type == 1 || ev.type == 4) && ev.vol > 0) {
        if (trace) {
          std::cout << "        markov, look for tie. m_ev.id_midi=" << ev.id_midi << "  m_ev.vol=" << ev.vol << std::endl;
          Print_list(list);
        }
        // The end of the same note of the same graph on the same channel, at exactly this time: that note
        // goes on sounding, and the end queued next for the new one ends it.
        for (auto it = list.begin(); it != list.end(); ++it) {
          if (trace)
            std::cout << "        markov:  (*it).type=" << it->type << " (*it).t=" << it->t
                      << " (*it).id_midi=" << it->id_midi << " (*it).vol=" << it->vol << std::endl;
          // Times are compared for exact equality; an end that differs by a rounding error does
          // not tie.
          if (it->type == ev.type && it->t == ev.t && it->id_midi == ev.id_midi && it->vol == 0 && it->ch == ev.ch &&
              it->ig == ev.ig) {
            if (trace)
              std::cout << "         markov, Tie: We remove note: type = " << it->type << " t=" << it->t
                        << " id=" << it->id_midi << " vol=" << it->vol << std::endl;
            // Erasing makes the iterator invalid, so the loop must be left without advancing it.
            list.erase(it);
            tie = true;
            break;
          }
        }
      }
      if (trace) std::cout << "       test = " << (tie ? 1 : 0) << std::endl;
      if (!tie) {
        if (trace) std::cout << "        Le dernier element de la liste est: t=" << list.back().t << std::endl;
        // Goes back from the end past the events later than ev. With times 1, 2, 2, 3 and ev.t =
        // 2, it stops between the second 2 and the 3, so events of equal time keep the order in
        // which they were queued.
        auto it = list.end();
        while (it != list.begin()) {
          auto before = std::prev(it);
          if (trace) std::cout << "       t du tableau=" << before->t << " t a placer=" << ev.t << std::endl;
          if (!(ev.t < before->t)) break;
          it = before;
        }
        // Must be decided before the insertion, after which the new event itself is the beginning
        // and the test would be false.
        at_front = it == list.begin();
        list.insert(it, ev);
      }
    }
  }
  // The wake-ups come after mtx_liste is released, so that a woken thread does not at once block
  // on it. A tie leaves both flags false and wakes nobody.
  if (first) Wake_musician(false);
  if (first || at_front) Wake_player_for_earlier_event();
  if (trace) {
    std::cout << "     Markov:: Fin de Insert_dans_liste_avec_bon_ordre()" << std::endl
              << "     ----------------------" << std::endl
              << "     Nouvelle liste:" << std::endl;
    Affiche_liste_event_midi();
    std::cout << "     -------------------" << std::endl;
  }
}

// Takes a snapshot of the graph's date and counters, which move on while the event waits. vol
// stays 0 unless the caller sets it. ig and iv must be valid indices; they are not checked here.
Midi_event Markov::Event_of(int type, int ig, int iv, int i_in) const {
  const Markov_graph& g = pg[std::size_t(ig)];
  Midi_event ev;
  ev.type = type;
  ev.t = g.date;
  ev.step = g.n_steps;
  ev.visits = g.L_visits[std::size_t(iv)];
  ev.ch = g.ch;
  ev.ig = ig;
  ev.iv = iv;
  ev.i_in = i_in;
  return ev;
}

// Uses one event twice: the list holds its own copy of the start, so ev can then be turned into
// the end. The start must go first; for a dt of 0 it would otherwise find its own end at the same
// time and tie with it.
void Markov::Queue_note(Midi_event& ev, double dt) {
  Insert_dans_liste_avec_bon_ordre(ev);
  // Under sustain no end is queued at all.
  if (opt_sus != 0) return;
  // A graph at date 2 with dt 0.5 gets its start at 2 and its end at 2.5.
  ev.t = pg[std::size_t(ev.ig)].date + dt;
  ev.vol = 0;
  Insert_dans_liste_avec_bon_ordre(ev);
}

void Markov::Rajoute_Note_a_liste_midi(int ig, int iv, int i_in, int key, double dt, int vel) {
  if (verbose) std::cout << "Rajoute event midi: note.." << std::endl;
  Midi_event ev = Event_of(1, ig, iv, i_in);
  ev.id_midi = key;
  ev.vol = vel;
  Queue_note(ev, dt);
}

// Both the fraction and id_midi travel with the event; id_midi is what the tie rule compares.
void Markov::Rajoute_Note_fraction_a_liste_midi(int ig, int iv, int i_in, int id_midi, double dt, int a, int b,
                                                int vel) {
  if (verbose)
    std::cout << "    markov, Rajoute_a_liste(),  Dt=" << dt << " id_midi=" << id_midi << " a=" << a << " b=" << b
              << std::endl;
  Midi_event ev = Event_of(4, ig, iv, i_in);
  ev.id_midi = id_midi;
  ev.a = a;
  ev.b = b;
  ev.vol = vel;
  Queue_note(ev, dt);
}

// Inserted directly and not through Queue_note, because a modulation has no end to queue. Its vol
// stays 0 and its type is 5, so the tie rule passes it by.
void Markov::Rajoute_Modulation_fraction_a_liste_midi(int ig, int iv, int i_in, int a, int b) {
  if (verbose) std::cout << "Rajoute event midi: modulation fraction .." << std::endl;
  Midi_event ev = Event_of(5, ig, iv, i_in);
  ev.a = a;
  ev.b = b;
  Insert_dans_liste_avec_bon_ordre(ev);
}
