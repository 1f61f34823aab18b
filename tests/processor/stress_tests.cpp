// A host's automation stress in-process, where the sanitizers see every access: instances created,
// automated, saved, restored and destroyed on threads of their own while this thread dispatches the
// jobs they post, as the message thread that an LV2 plug-in runs beside its host does. A second instance
// lives throughout. The stop of the message loop is final, so this binary holds this one case.
#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <memory>
#include <random>
#include <thread>

#include "processor/PluginProcessor.h"
#include "utils/appdata.h"
#include "support/automation_stress.h"

namespace {

constexpr int runs = 1, rounds = 30, blocks = 200;

void Round(std::mt19937& rng) {
  static constexpr int sizes[] = {64, 100, 128, 256, 512, 1024};
  const double rate = rng() % 2 ? 44100.0 : 48000.0;
  const int block = sizes[rng() % std::size(sizes)];
  auto p = std::make_unique<Processor>();
  p->prepareToPlay(rate, block);
  Automate_and_play(*p, block, blocks, true, true, rng);
  p->releaseResources();
}

TEST(Stress, AutomationWhileInstancesComeAndGoOnOtherThreads) {
  juce::ScopedJuceInitialiser_GUI runtime;
  appdata_setdirs(LIRVANE_DEFAULT_BANK_DIR, nullptr);  // before the first instance loads the bank
  Processor keeper;
  keeper.prepareToPlay(48000.0, 512);
  std::thread host([] {
    for (int run = 0; run < runs; ++run) {
      std::mt19937 rng{unsigned(run)};
      for (int r = 0; r < rounds; ++r) std::thread(Round, std::ref(rng)).join();  // each on a new thread
    }
    juce::MessageManager::getInstance()->stopDispatchLoop();
  });
  juce::MessageManager::getInstance()->runDispatchLoop();
  host.join();
  EXPECT_EQ(L_processors.size(), 1u);
}

}  // namespace
