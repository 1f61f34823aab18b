// The composer thread: one simulated clock per graph, always working on the earliest graphs, about Dt1
// seconds ahead of real time; each state's instructions queue events and advance the graph's date, then
// the next state is drawn from the transition probabilities.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <sstream>

#include "composer/markov.h"
#include "tuning/divers.h"

namespace {

constexpr double semitones_per_ln = 17.312340490667562;  // 12 / ln 2
constexpr int max_states_without_time = 1000;            // a graph that keeps time still this long stops

// Reports an instruction that is being skipped; ig counts from 0, the message from 1.
void Refuse(int ig, const std::string& instruction, const char* why) {
  std::cout << "markov, graph " << ig + 1 << ": instruction |" << instruction << "| refused: " << why << std::endl;
}

// First word (up to the first blank) and the rest after that blank.
void Split_first_word(const std::string& s, std::string& word, std::string& rest) {
  // Without a blank, substr runs to the end, so word is the whole string and rest is empty.
  const std::size_t blank = s.find(' ');
  word = s.substr(0, blank);
  rest = blank == std::string::npos ? "" : s.substr(blank + 1);
}

// The optional velocity, then duration factor, of a note; a duration below 0 is refused.
bool Read_options(std::istream& in, Markov_graph& g, int ig, const std::string& instruction) {
  in >> std::ws;
  // Without options the note reuses g.vel and g.duree, which last from one note of the graph to
  // the next.
  if (in.eof()) return true;
  int vel;
  // A text that is no number is ignored rather than refused, and the note keeps the former values.
  if (!(in >> vel)) return true;
  in >> std::ws;
  double duree;
  const bool has_duree = !in.eof() && in >> duree;
  if (has_duree && duree < 0.0) {
    Refuse(ig, instruction, "a negative duration");
    return false;
  }
  // Stored only after both values have been checked, so a refused note leaves the velocity and
  // duration of later ones untouched.
  g.vel = vel;
  if (has_duree) g.duree = duree;
  return true;
}

// The lattice vector between the first '(' and the next ')', as a fraction; false when unreadable.
bool Read_vector(const std::string& rest, AB& f, std::string& after) {
  const std::size_t open = rest.find('(');
  // Searching from the opening bracket keeps an earlier ')' from pairing with it.
  const std::size_t close = rest.find(')', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || close == std::string::npos) return false;
  std::istringstream pieces(rest.substr(open + 1, close - open - 1));
  std::vector<int> L_n;
  for (std::string piece; std::getline(pieces, piece, ';');) {
    Enleve_espaces(piece);
    // An empty piece takes no place in the list and does not stand for 0: (1;;2) gives {1, 2}.
    if (piece.empty()) continue;
    std::istringstream in(piece);
    int e;
    if (!(in >> e)) return false;
    L_n.push_back(e);
  }
  f = Convert_Ln_to_AB(L_n);
  after = rest.substr(close + 1);
  Enleve_espaces(after);
  return true;
}

}  // namespace

// Works in passes: find the earliest date, leave if the run is over or stopped, wait until that
// date is about Dt1 ahead of the clock, then run one state of each graph that is due. Dates are
// seconds from the start of the run and meet the clock through t0. etat_composer must be 1 on
// entry, or the loop ends without composing.
void Markov::Loop_composer() {
  std::cout << "######################" << std::endl << " Markov::Loop_composer()" << std::endl
            << "######################" << std::endl;
  for (Markov_graph& g : pg) g.iv = 0;
  // pitch_ref and pulse belong to the whole composer, not to a graph: an M or T instruction in one
  // graph changes the notes that the others compute afterwards.
  pitch_ref = 60.0;
  pulse = 1.0;
  {
    std::lock_guard<std::mutex> lock(mtx_liste);
    liste_event_midi.clear();
  }
  // A graph without states takes no part: it starts at the end.
  for (Markov_graph& g : pg) g.date = g.L_etats.empty() ? t_final : double(date_decalage);
  std::vector<int> still(pg.size(), 0);  // states run since the graph's date last moved
  const double t0 = clock->Now();
  for (;;) {
    double tmin = std::numeric_limits<double>::infinity();
    bool active = false;
    for (const Markov_graph& g : pg) {
      // With no graph at all tmin stays infinite, which ends the run in the first pass.
      tmin = std::min(tmin, g.date);
      active = active || g.date < t_final;
    }
    const double elapsed = clock->Now() - t0;
    if (verbose) std::cout << "markov, tmin = " << tmin << ", date = " << elapsed << " t_final=" << t_final << std::endl;
    if (elapsed >= t_final || tmin > t_final) {
      int running = 1;
      // Only a running composer (1) becomes a finished one (2); a different value stored meanwhile
      // by another thread is kept.
      etat_composer.compare_exchange_strong(running, 2);
      break;
    }
    if (etat_composer != 1) break;
    if (!active) {  // every graph is done: the run lasts until real time reaches its end
      // Going round again reads the clock and etat_composer afresh, so it does not matter why the
      // sleep ended.
      Sleep_until(t0 + t_final, false);
      continue;
    }
    const double ahead = Dt1;
    if (tmin > elapsed + ahead) {
      // With Dt1 = 2, tmin = 10 and elapsed = 7, w is 1 s and the sleep ends when the clock stands
      // 8 s after t0.
      const double w = tmin - ahead - elapsed;
      // For a tenth of the lead or less, the state is run slightly early instead of sleeping for a
      // moment.
      if (w > ahead / 10) {
        if (verbose) std::cout << "markov,  Attente de: " << w << " s." << std::endl;
        if (Sleep_until(t0 + tmin - ahead, false)) continue;  // a stop: leave at once
      }
    }
    for (std::size_t ig = 0; ig < pg.size(); ++ig) {
      Markov_graph& g = pg[ig];
      // Graphs within dt_simultaneous of the earliest one run in the same pass, in index order and
      // by one state each; tmin is not computed again until all have had their turn.
      if (!(g.date < t_final && g.date <= tmin + dt_simultaneous)) continue;
      const double before = g.date;
      Run_state(int(ig));
      Transition(int(ig));
      // A state of tests or settings alone keeps the date. The count restarts as soon as time
      // moves, so only an unbroken series of such states stops the graph.
      if (g.date != before) {
        still[ig] = 0;
      } else if (++still[ig] >= max_states_without_time) {
        std::cout << "Attention!!: le graphe " << ig + 1 << " n'avance plus dans le temps depuis "
                  << max_states_without_time << " etats, a partir de la position iv=" << g.iv << std::endl;
        // Moving the date to the end takes this graph out while the others go on; otherwise it
        // would hold tmin back and keep this thread spinning until the clock reached t_final.
        g.date = t_final;
      }
    }
  }
  std::size_t n;
  {
    std::lock_guard<std::mutex> lock(mtx_liste);
    n = liste_event_midi.size();
  }
  std::cout << "Loop composer is finished ...  liste_event_midi.size()=" << n << std::endl;
  Wake_musician(false);
}

void Markov::Run_state(int ig) {
  Markov_graph& g = pg[std::size_t(ig)];
  const int iv = g.iv;
  int n_instr = int(g.L_etats[std::size_t(iv)].size());
  // i_in and n_instr go by reference because a test instruction can move the index forward or
  // change the limit, so the loop must read both afresh on each turn.
  for (int i_in = 0; i_in < n_instr; ++i_in) {
    if (verbose)
      std::cout << "==================" << std::endl
                << "markov, graph ig=" << ig << " Etat interne: i_in=" << i_in << std::endl
                << " Chaine a interpreter: |" << g.L_etats[std::size_t(iv)][std::size_t(i_in)] << "|" << std::endl;
    Run_instruction(ig, iv, i_in, n_instr);
  }
}

void Markov::Transition(int ig) {
  Markov_graph& g = pg[std::size_t(ig)];
  const int iv = g.iv;
  const int n = int(g.P_trans.size());
  const double r = (std::rand() % 1000) / 1000.0;
  double sum = 0.0;
  int k = 0;
  for (; k < n; ++k) {
    // Column iv holds the chances of leaving iv, and row k is the state reached. r runs from 0 to
    // 0.999 in steps of 0.001: for a column of 0.25, 0, 0.75, an r of 0.25 picks state 0 and 0.251
    // picks state 2.
    const double p = g.P_trans[std::size_t(k)][std::size_t(iv)];
    sum += p;
    if (verbose > 1) std::cout << "sum=" << sum << std::endl;
    if (p > 0.0 && r <= sum) break;  // a state of probability 0 or less is never drawn
  }
  // Reached when the column sums to less than r, as 0.5 does for an r of 0.7. The graph ends, and
  // iv is kept because k is past the last state.
  if (k == n) {
    std::cout << "Attention!!: pas de transition possible pour le graphe " << ig + 1 << " a partir de la position iv="
              << iv << std::endl;
    g.date = t_final;
    k = iv;
  }
  if (verbose) std::cout << "nouvelle position k=" << k << std::endl;
  g.iv = k;
  // Both counters move after the state has run, so a test inside a state does not yet count the
  // present visit.
  g.n_steps += 1;
  g.L_visits[std::size_t(iv)] += 1;
}

void Markov::Run_instruction(int ig, int iv, int& i_in, int& n_instr) {
  Markov_graph& g = pg[std::size_t(ig)];
  const std::string instruction = g.L_etats[std::size_t(iv)][std::size_t(i_in)];
  if (instruction.empty()) return;  // "||" in the file: nothing to do
  std::string word, rest;
  Split_first_word(instruction, word, rest);
  Enleve_espaces(rest);
  // Whole words are compared before the first letters below, since Nn, Mn and Midi would otherwise
  // be taken for N and M.
  if (word == "SetRef") return Si_SetRef(ig, iv, i_in, rest);
  if (word == "ChangeNote") return Si_ChangeNote(ig, iv, i_in);
  if (word == "Nn") return Si_Nn(ig, iv, i_in, rest, nullptr);
  if (word == "Mn") return Si_Modulation_Mn(ig, iv, i_in, rest);
  if (word == "Midi") return Si_Midi(ig, iv, i_in, rest);
  if (word == "Ch") {
    std::istringstream in(rest);
    int ch;
    if (!(in >> ch)) return Refuse(ig, instruction, "no channel");
    g.ch = ch;
    if (verbose) std::cout << "    markov, pg[ig].ch = " << g.ch << std::endl;
    return;
  }
  if (word == "Sus") {
    std::string first, ignored;
    Split_first_word(rest, first, ignored);
    std::istringstream in(first);
    int on;
    if (!(in >> on)) return Refuse(ig, instruction, "no value");
    opt_sus = on;
    if (verbose) std::cout << "    markov, opt_sus=" << on << std::endl;
    if (post_controls) post_controls();  // the page's sustain toggle, on the message thread
    return;
  }
  const std::string data = instruction.substr(1);
  switch (instruction[0]) {
    case '#':
      if (verbose) std::cout << "Commentaire=" << instruction << std::endl;
      return;
    case '<': {
      if (verbose) std::cout << "Accord.." << std::endl;
      std::string text = instruction;
      // Both ends become commas so that the chord splits like a plain list; the last character is
      // replaced without a look at what it was.
      text.front() = ',';
      text.back() = ',';
      if (verbose) std::cout << " Chaine a interpreter: |" << text << "|" << std::endl;
      const std::vector<std::string> items = Decompose(text, ',');
      // NaN marks the length as not yet fixed. Note_length replaces it at the first note and later
      // items reuse it: with a pulse of 0.5 and a first duration of 2, the chord lasts 1 s even if
      // a later item asks for 4, though that 4 stays in g.duree for the next notes.
      double dt = NAN;  // set by the first item
      for (std::size_t k = 0; k < items.size(); ++k) {
        const std::string& item = items[k];
        std::string item_word, item_rest;
        Split_first_word(item, item_word, item_rest);
        Enleve_espaces(item_rest);
        if (item_word == "Nn")
          Si_Nn(ig, iv, i_in, item_rest, &dt);
        else if (!item.empty() && item[0] == 'n')
          Si_n(ig, iv, i_in, item.substr(1), &dt);
        else if (!item.empty() && item[0] == 'N')
          Si_N(ig, iv, i_in, item.substr(1), &dt);
        // This also covers a first note that was refused: it returns before Note_length, and the
        // notes after it get length 0.
        if (std::isnan(dt)) dt = 0.0;  // a first item that is no note
      }
      // Items that are given a dt leave the date alone, so the whole chord is queued at one date
      // and the graph moves once.
      if (!std::isnan(dt)) g.date += std::fabs(dt);
      return;
    }
    case 'M': {
      std::istringstream in(data);
      int a, b;
      if (verbose) std::cout << "Modulation fraction.." << std::endl;
      if (!(in >> a >> b)) return Refuse(ig, instruction, "no fraction");
      if (verbose) std::cout << "  a/b=" << a << "/" << b << std::endl;
      return Modulation(ig, iv, i_in, a, b);
    }
    case 'N':
      if (verbose) std::cout << "markov, Note_N_frac.." << std::endl;
      return Si_N(ig, iv, i_in, data, nullptr);
    case 'T': {
      std::istringstream in(data);
      double T;
      if (verbose) std::cout << "Choix du tempo.." << std::endl;
      if (!(in >> T)) return Refuse(ig, instruction, "no tempo");
      // Written as a negation so that a NaN is refused too.
      if (!(T > 0.0)) return Refuse(ig, instruction, "a beat of 0 s or less");
      pulse = T;
      if (verbose) std::cout << " pulse = " << pulse << " sec." << std::endl;
      return;
    }
    case 'n':
      if (verbose) std::cout << "note n.." << std::endl;
      return Si_n(ig, iv, i_in, data, nullptr);
    case 'r': {
      std::istringstream in(data);
      double x;
      if (verbose) std::cout << "silence.." << std::endl;
      if (!(in >> x)) return Refuse(ig, instruction, "no duration");
      if (x < 0.0) return Refuse(ig, instruction, "a negative duration");
      if (verbose)
        std::cout << " duree=" << x << " pulse=" << pulse << std::endl << "chaine_out=r " << x << std::endl;
      // Rests are measured in beats: 1.5 at a pulse of 0.5 s moves the date by 0.75 s and queues
      // nothing.
      g.date += x * pulse;
      return;
    }
    case '?':
      return Si_test(ig, iv, i_in, n_instr, data);
    default:
      std::cout << "The following instruction is not known:" << word << std::endl;
  }
}

void Markov::Si_SetRef(int ig, int iv, int i_in, const std::string& rest) {
  if (verbose) std::cout << "Markov::Si_SetRef()" << std::endl;
  std::istringstream in(rest);
  int key;
  float x;
  // Both values are read before the event is made, so a refused SetRef queues nothing.
  if (!(in >> key >> x)) return Refuse(ig, "SetRef " + rest, "needs a key and a pitch");
  Midi_event ev = Event_of(6, ig, iv, i_in);
  ev.key_ref = key;
  ev.x_ref = x;
  if (verbose) std::cout << "Rajoute STM keyref, x_ref" << std::endl;
  Insert_dans_liste_avec_bon_ordre(ev);
}

void Markov::Si_ChangeNote(int ig, int iv, int i_in) {
  if (verbose) std::cout << "Markov::Si_ChangeNote()" << std::endl;
  Midi_event ev = Event_of(8, ig, iv, i_in);
  if (verbose) std::cout << "markov: Rajoute STM ChangeNote" << std::endl;
  Insert_dans_liste_avec_bon_ordre(ev);
}

namespace {
// A note lasts pulse * duree; in a chord, every item lasts as the first one.
double Note_length(double pulse, const Markov_graph& g, double* chord_dt) {
  if (!chord_dt) return pulse * g.duree;
  if (std::isnan(*chord_dt)) *chord_dt = pulse * g.duree;
  return *chord_dt;
}
// A fraction note of a/b: the key nearest to pitch_ref + 12 log2(a/b). False for a or b of 0 or less.
bool Fraction_key(int a, int b, double pitch_ref, int& key) {
  if (a <= 0 || b <= 0) return false;
  // For 3/2 and a reference of 60 this is 7.02 + 60 + 0.5 = 67.52, floored to key 67.
  const double x = std::floor(std::log(double(a) / b) * semitones_per_ln + pitch_ref + 0.5);
  // Converting a double outside the range of int is undefined, hence the clamp before the cast.
  key = int(std::clamp(x, double(INT_MIN), double(INT_MAX)));
  return true;
}
}  // namespace

// Differs from Si_N in taking its fraction from a lattice vector. Each check that can refuse comes
// before the event and the date, so a refused note leaves the graph as it was.
void Markov::Si_Nn(int ig, int iv, int i_in, const std::string& rest, double* chord_dt) {
  if (verbose && !chord_dt) std::cout << "Markov::Si_Nn()" << std::endl;
  Markov_graph& g = pg[std::size_t(ig)];
  AB f;
  std::string after;
  int key;
  if (!Read_vector(rest, f, after)) return Refuse(ig, "Nn " + rest, "no lattice vector");
  if (!Fraction_key(f.a, f.b, pitch_ref, key)) return Refuse(ig, "Nn " + rest, "a fraction of 0 or less");
  std::istringstream options(after);
  if (!Read_options(options, g, ig, "Nn " + rest)) return;
  if (verbose)
    std::cout << "Note STM  Nn, ab = " << f.a << " " << f.b << "  vel=" << g.vel << " duree=" << g.duree << std::endl;
  const double dt = Note_length(pulse, g, chord_dt);
  // The fraction goes along with the key because rounding loses the exact pitch: 3/2 is 7.02
  // semitones, not 7.
  Rajoute_Note_fraction_a_liste_midi(ig, iv, i_in, key, dt, f.a, f.b, g.vel);
  // Within a chord the caller moves the date once for all items.
  if (!chord_dt) g.date += dt;
}

void Markov::Si_N(int ig, int iv, int i_in, const std::string& data, double* chord_dt) {
  Markov_graph& g = pg[std::size_t(ig)];
  if (verbose) std::cout << (chord_dt ? " " : "    ") << "sous Chaine a interpreter: |" << data << "|" << std::endl;
  std::istringstream in(data);
  int a, b, key;
  if (!(in >> a >> b)) return Refuse(ig, "N" + data, "no fraction");
  if (!Fraction_key(a, b, pitch_ref, key)) return Refuse(ig, "N" + data, "a fraction of 0 or less");
  if (!Read_options(in, g, ig, "N" + data)) return;
  if (verbose)
    std::cout << (chord_dt ? "" : "     ") << "Note STM  N, a/b = " << a << "/" << b << "  vel=" << g.vel
              << " duree=" << g.duree << std::endl;
  const double dt = Note_length(pulse, g, chord_dt);
  Rajoute_Note_fraction_a_liste_midi(ig, iv, i_in, key, dt, a, b, g.vel);
  if (!chord_dt) g.date += std::fabs(dt);
}

void Markov::Si_n(int ig, int iv, int i_in, const std::string& data, double* chord_dt) {
  Markov_graph& g = pg[std::size_t(ig)];
  if (verbose) std::cout << " sous Chaine a interpreter: |" << data << "|" << std::endl;
  std::istringstream in(data);
  std::string name;
  int key;
  // The key comes from the name alone; pitch_ref, and with it any modulation, has no part in it.
  if (!(in >> name) || !convert_name_midi_to_key(name, key)) return Refuse(ig, "n" + data, "no note name");
  if (!Read_options(in, g, ig, "n" + data)) return;
  if (verbose) std::cout << "Note midi n, name=" << name << "  vel=" << g.vel << " duree=" << g.duree << std::endl;
  const double dt = Note_length(pulse, g, chord_dt);
  Rajoute_Note_a_liste_midi(ig, iv, i_in, key, dt, g.vel);
  if (!chord_dt) g.date += dt;
}

void Markov::Si_Modulation_Mn(int ig, int iv, int i_in, const std::string& rest) {
  if (verbose) std::cout << "Markov::Si_Modulation_Mn()" << std::endl;
  AB f;
  std::string after;
  if (!Read_vector(rest, f, after)) return Refuse(ig, "Mn " + rest, "no lattice vector");
  Modulation(ig, iv, i_in, f.a, f.b);
}

void Markov::Modulation(int ig, int iv, int i_in, int a, int b) {
  if (a <= 0 || b <= 0) return Refuse(ig, "M " + std::to_string(a) + " " + std::to_string(b), "a fraction of 0 or less");
  // From a pitch_ref of 67.02, a fraction of 3/2 gives 74.04, which is above 72: pitch_ref becomes
  // 62.04 and the fraction 3/4, so both describe the same move.
  const double x = pitch_ref + std::log(double(a) / b) * semitones_per_ln;
  // Back into 60..72 by an octave, carried by the fraction (refused when it would overflow).
  if ((x > 72 && b > INT_MAX / 2) || (x < 60 && a > INT_MAX / 2))
    return Refuse(ig, "M " + std::to_string(a) + " " + std::to_string(b), "a fraction too large");
  // Assigned only after the overflow test, so a refused modulation leaves the reference where it
  // was.
  pitch_ref = x;
  if (x > 72) {
    pitch_ref = x - 12;
    b *= 2;
  } else if (x < 60) {
    pitch_ref = x + 12;
    a *= 2;
  }
  Rajoute_Modulation_fraction_a_liste_midi(ig, iv, i_in, a, b);
}

void Markov::Si_Midi(int ig, int iv, int i_in, const std::string& rest) {
  if (verbose) std::cout << "Markov::Si_Midi()" << std::endl;
  Midi_event ev = Event_of(2, ig, iv, i_in);
  std::istringstream in(rest);
  // Adding 256 brings negative remainders into a byte: -1 becomes 255, and 300 becomes 44. Reading
  // stops at the first word that is no number, and the bytes before it are kept.
  for (long v; in >> v;) ev.midi.push_back(static_cast<unsigned char>(((v % 256) + 256) % 256));
  if (verbose) std::cout << "Rajoute event midi: Midi .." << std::endl;
  Insert_dans_liste_avec_bon_ordre(ev);
}

void Markov::Si_test(int ig, int iv, int& i_in, int& n_instr, const std::string& data) {
  Markov_graph& g = pg[std::size_t(ig)];
  if (verbose) std::cout << "Test: ?.." << std::endl << " sous Chaine a interpreter: |" << data << "|" << std::endl;
  std::istringstream in(data);
  std::string test;
  int n = 1;
  in >> test;
  in >> std::ws;
  // A failed read stores 0 in n, so the default has to be set again.
  if (!in.eof() && !(in >> n)) n = 1;
  // A count is taken within the state: 0 to its number of instructions.
  const int size = int(g.L_etats[std::size_t(iv)].size());
  // The bound also keeps the sums with n at the end of this method from overflowing.
  n = std::clamp(n, 0, size);
  // "?t/4 2" arrives as a test of "t/4" and a count of 2; op is then 1, s1 is "t" and s2 is "4".
  std::size_t op = test.find('/');
  std::size_t op_len = 1;
  if (op == std::string::npos) op = test.find('>');
  if (op == std::string::npos) {
    op = test.find("==");
    op_len = 2;
  }
  // A test without an operator keeps res at 0 and so takes the branch that skips n instructions.
  int res = 0;
  int c = 0;
  if (op != std::string::npos) {
    const std::string s1 = test.substr(0, op), s2 = test.substr(op + op_len);
    c = s1 == "tloc" ? g.L_visits[std::size_t(iv)] : g.n_steps;  // "t", and any other name, count the steps
    std::istringstream right(s2);
    int v;
    if (!(right >> v)) return Refuse(ig, "?" + data, "no number after the operator");
    const char kind = test[op];
    if (kind == '/' && v == 0) return Refuse(ig, "?" + data, "a division by 0");
    std::cout << " s1='" << s1 << "' s2='" << s2;
    if (kind == '/') {
      std::cout << "'   t% (stoi(s2)) = " << c % v << std::endl;
      res = c % v == 0;
    } else if (kind == '>') {
      std::cout << "'   t > (stoi(s2)) = " << (c > v) << std::endl;
      res = c <= v;
    } else {
      std::cout << "'   t == (stoi(s2)) = " << (c == v) << std::endl;
      res = c != v;
    }
  }
  if (verbose) std::cout << "Test: ?  test =" << test << " t=" << c << "  res=" << res << " number =" << n << std::endl;
  // When res is 0, the ++i_in of Run_state comes on top of n: a test at index 0 with n = 2 goes on
  // at index 3.
  if (res == 1)
    n_instr = std::min(n + 1, size);
  else
    i_in += n;
}
