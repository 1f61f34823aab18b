// A valid composition file damaged at random, 20 000 times (cuts, lines dropped or doubled, bytes
// changed): each text is either accepted, with square tables whose columns sum to 1 or 0 in magnitude,
// or refused at a line of the text. The run ending is the check that nothing hangs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "composer/markov.h"

namespace {

const char* const valid =
    "Duree totale= 40\n"
    "Nombre de graphes= 2\n"
    "Graphe 1\n"
    "Canal= 0\n"
    "Liste des etats\n"
    "s1 = | n C5 90 | r 0.5 |\n"
    "s2 = | <n E5, N3 2> | ?t/4 1 | M3 2 |\n"
    "s3 = | Nn (1;-1) 80 2 | T0.5 | Sus 0 |\n"
    "fin\n"
    "Liste des transitions\n"
    "s0 -> s1 0.5\n"
    "s0 -> s2 0.5\n"
    "s1 -> s0 1\n"
    "s2 -> s0 3\n"
    "s2 -> s1 -1\n"
    "fin\n"
    "Graphe 2\n"
    "Canal= 1\n"
    "Liste des etats\n"
    "s1 | Ch 2 | n G4 |\n"
    "s2 | ChangeNote | r 1 |\n"
    "fin\n"
    "Liste des transitions\n"
    "s0 s1 1\n"
    "s1 s0 1\n"
    "fin\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l + "\n");
  return lines;
}

std::string Mutate(std::mt19937& rng, std::string text) {
  auto pick = [&](std::size_t n) { return std::size_t(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng)); };
  const char alphabet[] = "0123456789-+.e|s=fin \n\t()<>;,#?/NnMrT";
  const int n_mutations = 1 + int(pick(4));
  for (int m = 0; m < n_mutations && !text.empty(); ++m) {
    switch (pick(5)) {
      case 0:  // cut the end
        text.resize(pick(text.size()));
        break;
      case 1: {  // drop a line
        auto lines = Lines(text);
        lines.erase(lines.begin() + long(pick(lines.size())));
        text.clear();
        for (const auto& l : lines) text += l;
        break;
      }
      case 2: {  // double a line
        auto lines = Lines(text);
        const std::size_t k = pick(lines.size());
        lines.insert(lines.begin() + long(k), lines[k]);
        text.clear();
        for (const auto& l : lines) text += l;
        break;
      }
      case 3:  // change a byte
        text[pick(text.size())] = alphabet[pick(sizeof alphabet - 1)];
        break;
      default:  // any byte at all
        text[pick(text.size())] = char(pick(256));
    }
  }
  return text;
}

TEST(CompositionMutations, AcceptedWellFormedOrRefusedAtALine) {
  std::mt19937 rng(20261227);
  int accepted = 0, refused = 0;
  for (int k = 0; k < 20000; ++k) {
    const std::string text = Mutate(rng, valid);
    Composition c;
    Composition_error e;
    if (Read_composition(text, c, e, 0)) {
      ++accepted;
      ASSERT_LE(c.graphs.size(), std::size_t(Composition_max_graphs));
      for (const Markov_graph& g : c.graphs) {
        const std::size_t n = g.L_etats.size();
        ASSERT_EQ(g.P_trans.size(), n);
        ASSERT_EQ(g.L_visits.size(), n);
        for (std::size_t j = 0; j < n; ++j) {
          ASSERT_EQ(g.P_trans[j].size(), n);
          double S = 0.0;
          for (std::size_t i = 0; i < n; ++i) S += std::fabs(g.P_trans[i][j]);
          ASSERT_TRUE(S == 0.0 || std::fabs(S - 1.0) < 1e-9) << "column " << j << " sums to " << S << "\n" << text;
        }
      }
    } else {
      ++refused;
      const int n_lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
      ASSERT_GE(e.line, 1) << text;
      ASSERT_LE(e.line, n_lines) << text;
      ASSERT_FALSE(e.what.empty());
    }
  }
  // Both outcomes are exercised.
  RecordProperty("accepted", accepted);
  RecordProperty("refused", refused);
  EXPECT_GT(accepted, 1000);
  EXPECT_GT(refused, 1000);
}

}  // namespace
