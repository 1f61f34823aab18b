// The composer through real instances: a file of two graphs started on one instance plays graph 0 out of
// that instance and graph 1 out of the other, every note ended; the other instance cannot start its own
// run meanwhile; and the composing instance destroyed in a ten-minute rest returns at once and leaves
// no note sounding in the other.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "composer/markov.h"
#include "instance_fixture.h"
#include "processor/PluginProcessor.h"

namespace {

using Bytes = std::vector<unsigned char>;
using namespace std::chrono_literals;

struct Composer_instances : Instance_test {
  std::unique_ptr<Processor> a, b;
  std::map<Processor*, std::vector<int>> note_ons;  // output keys
  std::map<Processor*, int> sounding;
  std::string path = testing::TempDir() + "composer_instances_" + std::to_string(getpid()) + ".markov";

  void SetUp() override {
    Instance_test::SetUp();
    a = Make();
    b = Make();
  }
  static std::unique_ptr<Processor> Make() {
    auto p = std::make_unique<Processor>();
    p->setRateAndBufferSizeDetails(48000.0, 64);
    return p;
  }
  void Block(Processor& p) {
    juce::AudioBuffer<float> audio(2, 64);
    audio.clear();
    juce::MidiBuffer midi;
    p.processBlock(audio, midi);
    for (const auto event : midi) {
      const int kind = event.data[0] & 0xF0;
      if (kind == 0x90 && event.data[2] > 0) {
        note_ons[&p].push_back(event.data[1]);
        ++sounding[&p];
      } else if (kind == 0x80 || kind == 0x90) {
        --sounding[&p];
      }
    }
  }
  // Blocks of both instances every 10 ms for this long.
  void Play_for(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      if (a) Block(*a);
      Block(*b);
      std::this_thread::sleep_for(10ms);
    }
  }
  void Write(const std::string& text) {
    std::ofstream(path) << text;
    a->markov->nom_fichier_markov = path;
    b->markov->nom_fichier_markov = path;
  }
};

TEST_F(Composer_instances, TwoGraphsPlayThroughTwoInstances) {
  Write(
      "Duree= 1.1\nN= 2\n"
      "Canal= 0\nListe des etats\ns0 | n C5 100 0.2 | r 0.1 |\nfin\nListe des transitions\ns0 s0 1\nfin\n"
      "Canal= 1\nListe des etats\ns0 | n G5 100 0.15 | r 0.05 |\nfin\nListe des transitions\ns0 s0 1\nfin\n");
  testing::internal::CaptureStdout();
  a->markov->Start();
  b->markov->Start();
  Play_for(1500ms);
  for (int k = 0; k < 300 && a->markov->etat_composer != 0; ++k) Play_for(10ms);
  Play_for(50ms);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" is already runing Markov. Stop it before."), std::string::npos);
  EXPECT_EQ(b->markov->etat_composer, 0);
  ASSERT_EQ(a->markov->etat_composer, 0);
  EXPECT_EQ(Processor_for_Markov, nullptr);
  EXPECT_GE(note_ons[a.get()].size(), 3u);
  EXPECT_GE(note_ons[b.get()].size(), 3u);
  for (int key : note_ons[a.get()]) EXPECT_EQ(key, 60);  // graph 0 only
  for (int key : note_ons[b.get()]) EXPECT_EQ(key, 67);  // graph 1 only
  EXPECT_EQ(sounding[a.get()], 0);
  EXPECT_EQ(sounding[b.get()], 0);
}

TEST_F(Composer_instances, DestroyingTheComposerInALongRestLeavesNoNote) {
  Write(
      "Duree= 3600\nN= 2\n"
      "Canal= 0\nListe des etats\ns0 | r 600 |\nfin\nListe des transitions\ns0 s0 1\nfin\n"
      "Canal= 0\nListe des etats\ns0 | n G5 80 600 | r 600 |\nfin\nListe des transitions\ns0 s0 1\nfin\n");
  testing::internal::CaptureStdout();
  a->markov->Start();
  for (int k = 0; k < 300 && note_ons[b.get()].empty(); ++k) Play_for(10ms);
  ASSERT_EQ(note_ons[b.get()].size(), 1u);
  const auto t = std::chrono::steady_clock::now();
  a.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - t, 5s);  // not the ten minutes of the rest
  Play_for(30ms);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(sounding[b.get()], 0);
  std::lock_guard<std::mutex> lock(mtx_lirvane);
  EXPECT_TRUE(lirvane1->L_notes.empty());
  EXPECT_EQ(Processor_for_Markov, nullptr);
}

}  // namespace
