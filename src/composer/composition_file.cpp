// The composition file: a total duration, a number of graphs, then per graph its channel, its state lines
// (instructions between '|') up to "fin" and its transition lines up to "fin". The text is read whole
// into new graphs; a damaged text is refused at its line and the graphs already read stay as they were.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "composer/markov.h"
#include "tuning/STL.h"
#include "tuning/alert.h"
#include "tuning/divers.h"

namespace {

// A forward-only cursor over the whole text that mixes token reads and line reads on one stream.
// Positions are byte offsets into text, from which Fail works out the line to report. text and
// error are held by reference, so both must outlive the Reader.
class Reader {
 public:
  Reader(const std::string& text, Composition_error& error) : text(text), is(text), error(error) {}

  // tellg() gives -1 on a failed stream, so an ended or failed stream counts as standing at the
  // end of the text.
  std::size_t Position() {
    if (is.eof() || is.fail()) return text.size();
    return std::size_t(is.tellg());
  }
  bool Fail(std::size_t pos, const std::string& what) {
    pos = std::min(pos, text.size());
    if (pos == text.size() && pos > 0 && text[pos - 1] == '\n') --pos;  // the end belongs to the last line
    error.line = 1 + int(std::count(text.begin(), text.begin() + long(pos), '\n'));
    // The search starts at pos - 1 because a newline at pos itself ends the damaged line and does
    // not begin it. pos 0 is handled apart, since pos - 1 would wrap around and search from the
    // end.
    const std::size_t previous = pos == 0 ? std::string::npos : text.rfind('\n', pos - 1);
    const std::size_t begin = previous == std::string::npos ? 0 : previous + 1;
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    error.text = text.substr(begin, std::min<std::size_t>(end - begin, 200));
    if (!error.text.empty() && error.text.back() == '\r') error.text.pop_back();
    error.what = what;
    return false;
  }
  bool Skip(const std::string& keyword) {
    prochain(is, keyword);
    if (!is) return Fail(text.size(), "end of file before \"" + keyword + "\"");
    return true;
  }
  // Blanks and newlines are skipped before the position is taken, so an unreadable value is
  // reported on its own line and not on that of the keyword before it.
  template <class T>
  bool Number(T& value, const std::string& what) {
    is >> std::ws;
    if (is.eof()) return Fail(text.size(), "end of file before " + what);
    const std::size_t pos = Position();
    if (!(is >> value)) return Fail(pos, "unreadable " + what);
    return true;
  }
  // The next line; false at the end of the text.
  bool Line(std::string& line, std::size_t& start) {
    start = Position();
    // getline fails only when nothing is left to read, so a last line without a newline is still
    // delivered.
    if (!std::getline(is, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  // Drops what follows a heading on its line; without it the first Line() of a list would return
  // that remainder as an entry.
  void Rest_of_line() {
    std::string discard;
    std::getline(is, discard);
  }

  const std::string& text;
  std::istringstream is;
  Composition_error& error;
};

bool Blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }
// Only the first three characters count: "fin de liste" ends a list too, " fin" does not.
bool Ends_list(const std::string& line) { return line.compare(0, 3, "fin") == 0; }

// The integer at the start of s; false when there is none.
template <class T>
bool Leading_number(const std::string& s, T& value) {
  // Text after the number is ignored, so "3=" gives 3.
  std::istringstream in(s);
  return bool(in >> value);
}

// The number serves only to sort the states; it is dropped once they are in the graph.
struct State_line {
  int number;
  std::vector<std::string> instructions;
};

// States up to "fin": numbers, instructions, then sorted by number.
bool Read_states(Reader& r, Markov_graph& g, int& n_states_read, int verbose) {
  std::vector<State_line> states;
  std::string line;
  std::size_t start;
  for (;;) {
    if (!r.Line(line, start)) return r.Fail(r.text.size(), "end of file before \"fin\" of the state list");
    if (Ends_list(line)) break;
    if (verbose) std::cout << "ligne=" << line << std::endl;
    if (Blank(line)) continue;
    // Only an 's' before the first '|' introduces the number: "3=|Sus 1|" is state 3.
    const std::size_t bar = line.find('|');
    const std::size_t s = line.find('s');
    // With no bar in the line, bar is npos, the largest value, so an 's' found anywhere is
    // accepted.
    const std::string tail = (s != std::string::npos && s < bar) ? line.substr(s + 1) : line;
    State_line state;
    // The text is cut at the first space, so the number must stand directly after the 's' or at
    // the start of the line: "s2 = |..." gives 2, "s 2 = |..." is refused.
    if (!Leading_number(tail.substr(0, tail.find(' ')), state.number)) return r.Fail(start, "unreadable state number");
    // The count runs on through all graphs of the file, because the caller passes the same
    // variable for each.
    if (++n_states_read > Composition_max_states)
      return r.Fail(start, "more than " + std::to_string(Composition_max_states) + " states in the file");
    state.instructions = Decompose(line, '|');
    states.push_back(std::move(state));
  }
  // After the sort a state is known by its rank: numbers 0, 2, 5 become indices 0, 1, 2, and
  // transitions use those indices. Equal numbers keep their file order.
  std::stable_sort(states.begin(), states.end(),
                   [](const State_line& x, const State_line& y) { return x.number < y.number; });
  for (State_line& s : states) g.L_etats.push_back(std::move(s.instructions));
  const std::size_t n = g.L_etats.size();
  if (verbose) {
    std::cout << "Nbre de sommets n=" << n << std::endl;
    for (std::size_t i = 0; i < n; ++i) {
      std::cout << "s" << i + 1 << " = | ";
      for (const std::string& in : g.L_etats[i]) std::cout << in << " | ";
      std::cout << std::endl;
    }
  }
  // Read_transitions writes into this matrix without sizing it, so the states must be read first.
  // Pairs without a transition line keep 0.
  g.P_trans.assign(n, std::vector<double>(n, 0.0));
  g.L_visits.assign(n, 0);
  return true;
}

bool Read_transitions(Reader& r, Markov_graph& g, int verbose) {
  const int n = int(g.L_etats.size());
  std::string line;
  std::size_t start;
  for (;;) {
    if (!r.Line(line, start)) return r.Fail(r.text.size(), "end of file before \"fin\" of the transition list");
    if (Ends_list(line)) break;
    if (verbose) std::cout << "ligne=" << line << std::endl;
    if (Blank(line)) continue;
    // For "s0 -> s1 0.5", source reads 0, the rest is " -> s1 0.5", its 's' leads to target 1 and
    // then p 0.5, stored at P_trans[1][0].
    const std::size_t s1 = line.find('s');
    if (s1 == std::string::npos) return r.Fail(start, "no source state");
    std::istringstream from(line.substr(s1 + 1));
    int source, target;
    double p;
    if (!(from >> source)) return r.Fail(start, "unreadable source state");
    std::string rest;
    // When nothing follows the source number, getline fails and leaves rest empty, which the next
    // test refuses as a missing target.
    std::getline(from, rest);
    const std::size_t s2 = rest.find('s');
    if (s2 == std::string::npos) return r.Fail(start, "no target state");
    std::istringstream to(rest.substr(s2 + 1));
    if (!(to >> target)) return r.Fail(start, "unreadable target state");
    if (!(to >> p)) return r.Fail(start, "unreadable probability");
    // Both indices must be checked before they address the matrix. In a graph without states every
    // transition is refused.
    if (source < 0 || source >= n || target < 0 || target >= n)
      return r.Fail(start, "state index outside 0.." + std::to_string(n - 1));
    if (verbose) std::cout << "s" << source << "->s" << target << " p=" << p << std::endl;
    // A pair given twice keeps its last value; the two are not added.
    g.P_trans[target][source] = p;
  }
  // Each column by the sum of its magnitudes; signs stay, an all-zero column stays (no way out).
  for (int j = 0; j < n; ++j) {
    // Example: a column holding -1 and 3 has S = 4 and becomes -0.25 and 0.75.
    double S = 0.0;
    for (int i = 0; i < n; ++i) S += std::fabs(g.P_trans[i][j]);
    // Two entries of 1e308 add up to infinity, and dividing by that would make both 0. Divided by
    // m = 1e308 first, they become 1 and 1, then S = 2 gives 0.5 each.
    if (!std::isfinite(S)) {  // magnitudes whose sum overflows: scaled down by the largest first
      double m = 0.0;
      for (int i = 0; i < n; ++i) m = std::max(m, std::fabs(g.P_trans[i][j]));
      S = 0.0;
      for (int i = 0; i < n; ++i) S += std::fabs(g.P_trans[i][j] /= m);
    }
    if (S > 0.0)
      for (int i = 0; i < n; ++i) g.P_trans[i][j] /= S;
  }
  return true;
}

}  // namespace

// Everything is read into a local composition that is moved to out only at the very end, so a
// refusal fills error and leaves out as it was. The steps follow the order of the text, since the
// reader never goes back.
bool Read_composition(const std::string& text, Composition& out, Composition_error& error, int verbose) {
  Reader r(text, error);
  Composition c;
  int n_graphs = 0;
  if (!r.Skip("=") || !r.Number(c.t_final, "total duration")) return false;
  if (!r.Skip("=")) return false;
  const std::size_t count_pos = r.Position();
  if (!r.Number(n_graphs, "number of graphs")) return false;
  if (n_graphs > Composition_max_graphs)
    return r.Fail(count_pos, "more than " + std::to_string(Composition_max_graphs) + " graphs");
  if (verbose) {
    std::cout << "Duree totale t_final=" << c.t_final << std::endl;
    std::cout << "Nbre de graphes Ng=" << n_graphs << std::endl;
  }
  int n_states = 0;
  for (int ig = 0; ig < n_graphs; ++ig) {
    Markov_graph g;
    if (verbose) std::cout << "=================" << std::endl << "Lecture du graphe:" << ig + 1 << std::endl;
    if (!r.Skip("Canal=") || !r.Number(g.ch, "channel")) return false;
    if (verbose) std::cout << " Canal =" << g.ch << std::endl;
    if (!r.Skip("Liste des etats")) return false;
    r.Rest_of_line();
    if (!Read_states(r, g, n_states, verbose)) return false;
    if (!r.Skip("Liste des transitions")) return false;
    r.Rest_of_line();
    if (!Read_transitions(r, g, verbose)) return false;
    if (verbose) std::cout << "markov, fin de lecture" << std::endl;
    c.graphs.push_back(std::move(g));
  }
  out = std::move(c);
  return true;
}

// Replaces t_final, pg and Ng together, and only after the whole text has been accepted; each
// earlier return leaves them as they were.
void Markov::Lecture_definition_markov() {
  std::cout << "######################" << std::endl
            << "Markov::Lecture_definition_markov()" << std::endl
            << "######################" << std::endl;
  auto report = [](const std::string& message) {
    std::cerr << message << std::endl;
    Show_alert("", message, {}, nullptr);
  };
  // State 2 is refused as well as 1: a stop that was asked for is not yet an idle composer.
  if (etat_composer != 0) {
    report("markov: the composition file is not read during a run. Stop it before.");
    return;
  }
  // The composer walks pg, so its thread must be gone before pg is replaced below.
  Join_previous_run();  // a composer thread that a Notify outran may still be leaving
  std::ifstream file(nom_fichier_markov, std::ios::binary);
  if (!file) {
    report(" Error in markov, File:" + nom_fichier_markov + ", can not be opened.");
    char cwd[4096];
    std::cout << "current directory: " << (getcwd(cwd, sizeof cwd) ? cwd : "?") << std::endl;
    return;
  }
  // One byte more than the limit is asked for, so that an oversized file shows itself without
  // being read whole: 1048576 bytes pass, a 1048577th is refused.
  std::string text(Composition_max_bytes + 1, '\0');
  file.read(&text[0], std::streamsize(text.size()));
  // A file shorter than the buffer puts the stream in a failed state, which is normal here; gcount
  // tells how much really arrived.
  text.resize(std::size_t(file.gcount()));
  if (text.size() > Composition_max_bytes) {
    report(" Error in markov, File:" + nom_fichier_markov + ", is larger than 1 MiB: not read.");
    return;
  }
  Composition c;
  Composition_error error;
  if (!Read_composition(text, c, error, verbose)) {
    report(" Error in markov, File:" + nom_fichier_markov + ", line " + std::to_string(error.line) + ": " +
           error.what + ": \"" + error.text + "\". The graphs are unchanged.");
    return;
  }
  t_final = c.t_final;
  pg = std::move(c.graphs);
  Ng = int(pg.size());
}
