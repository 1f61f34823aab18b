#pragma once
// A composer and its player on a fake clock and fake instances: the clock jumps to the end of every
// sleep (so a run of minutes takes no time), and the routing walks a test's own Musicians, recording
// when each message arrived.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "composer/markov.h"

namespace composer_test {

using Bytes = std::vector<unsigned char>;

struct Fake_clock {
  static std::mutex& mtx() {
    static std::mutex m;
    return m;
  }
  static double& now() {
    static double t = 0.0;
    return t;
  }
  static double Now() {
    std::lock_guard<std::mutex> lock(mtx());
    return now();
  }
  static bool Sleep_until(std::condition_variable&, std::unique_lock<std::mutex>&, double t,
                          const std::function<bool()>& wake) {
    if (wake()) return true;
    std::lock_guard<std::mutex> lock(mtx());
    if (t > now()) now() = t;
    return false;
  }
};
inline const markov_clock_ops fake_clock = {Fake_clock::Now, Fake_clock::Sleep_until};

inline Midi_event Event(int type, double t, int key, int vol, int ch = 0, int ig = 0) {
  Midi_event e;
  e.type = type;
  e.t = t;
  e.id_midi = key;
  e.vol = vol;
  e.ch = ch;
  e.ig = ig;
  return e;
}

// What one instance received, with the clock's time of its arrival.
struct Arrival {
  double t;
  int instance;
  Bytes message;
};

struct Fake_instances {
  static std::vector<Musician*>& list() {
    static std::vector<Musician*> l;
    return l;
  }
  static std::vector<Arrival>& arrivals() {  // read while a player runs only through Count
    static std::vector<Arrival> a;
    return a;
  }
  static std::mutex& mtx() {
    static std::mutex m;
    return m;
  }
  static std::size_t Count() {
    std::lock_guard<std::mutex> lock(mtx());
    return arrivals().size();
  }
  static void Walk(const std::function<bool(int, Musician&)>& visit) {
    for (std::size_t i = 0; i < list().size(); ++i) {
      Musician& m = *list()[i];
      const std::size_t before = m.L_midi.size();
      const bool go_on = visit(int(i), m);
      std::lock_guard<std::mutex> lock(mtx());
      for (std::size_t k = before; k < m.L_midi.size(); ++k)
        arrivals().push_back({Fake_clock::Now(), int(i), m.L_midi[k]});
      if (!go_on) return;
    }
  }
};
inline const markov_routing_ops fake_routing = {Fake_instances::Walk};

// A file of this test's own: test processes run side by side.
inline std::string Temp_path() {
  return testing::TempDir() + "composer_" + testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
         std::to_string(getpid()) + ".markov";
}

// One composing instance (index 0) and `others` more receiving instances.
struct Composer_test : testing::Test {
  Musician musician;
  std::unique_ptr<Markov> markov = std::make_unique<Markov>();
  std::vector<std::unique_ptr<Musician>> others;
  std::string path = Temp_path();
  const markov_routing_ops* saved_routing = markov_routing;

  void SetUp() override {
    Fake_clock::now() = 0.0;
    Fake_instances::list() = {&musician};
    Fake_instances::arrivals().clear();
    markov_routing = &fake_routing;
    markov->musician = &musician;
    markov->processor = reinterpret_cast<Processor*>(&musician);
    markov->clock = &fake_clock;
    markov->nom_fichier_markov = path;
    musician.markov = markov.get();
  }
  void TearDown() override {
    markov.reset();
    std::remove(path.c_str());
    markov_routing = saved_routing;
    Fake_instances::list().clear();
  }
  void Add_instances(int n) {
    for (int i = 0; i < n; ++i) {
      others.push_back(std::make_unique<Musician>());
      Fake_instances::list().push_back(others.back().get());
    }
  }
  void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // The graphs read from this text (the file reader's own result), asserting that it is accepted.
  Composition Parse(const std::string& text) {
    Composition c;
    Composition_error e;
    EXPECT_TRUE(Read_composition(text, c, e, 0)) << "line " << e.line << ": " << e.what << ": " << e.text;
    return c;
  }
  // Takes the graphs of a text as read, ready for a run (dates and states reset as a start does).
  void Load(const std::string& text) {
    Composition c = Parse(text);
    markov->t_final = c.t_final;
    markov->pg = std::move(c.graphs);
    markov->Ng = int(markov->pg.size());
    for (Markov_graph& g : markov->pg) g.date = 0.0;
  }
  std::vector<Midi_event> Events() {
    std::lock_guard<std::mutex> lock(markov->mtx_liste);
    return {markov->liste_event_midi.begin(), markov->liste_event_midi.end()};
  }
  // Runs one instruction of graph 0's state 0 as the composer would; returns nothing.
  void Run(const std::string& instruction) {
    if (markov->pg.empty()) Load("t=100\nN=1\nCanal=0\nListe des etats\ns0 |x|\nfin\nListe des transitions\nfin\n");
    markov->pg[0].L_etats[0] = {instruction};
    int i_in = 0, n_instr = 1;
    markov->Run_instruction(0, 0, i_in, n_instr);
  }
  // Plays the queued events through the player on this thread, as at the end of a run.
  void Play_all() {
    markov->etat_composer = 2;
    musician.Loop_musician();
  }
};

// A composition of graphs, each given as its channel, its state lines and its transition lines.
struct Graph_text {
  int ch;
  std::vector<std::string> states;
  std::vector<std::string> transitions;
};
inline std::string Composition_text(double t_final, const std::vector<Graph_text>& graphs) {
  std::string s = "Duree totale= " + std::to_string(t_final) + "\nNombre de graphes= " + std::to_string(graphs.size()) + "\n";
  for (const Graph_text& g : graphs) {
    s += "Graphe\nCanal= " + std::to_string(g.ch) + "\nListe des etats\n";
    for (const std::string& l : g.states) s += l + "\n";
    s += "fin\nListe des transitions\n";
    for (const std::string& l : g.transitions) s += l + "\n";
    s += "fin\n";
  }
  return s;
}

}  // namespace composer_test
