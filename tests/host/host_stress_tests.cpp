// Hosts create, automate and destroy instances from threads of their own, as a plug-in validator's
// automation stage does: every parameter set to random values between 32-sample sub-blocks on the
// processing thread, each instance released and destroyed at once and the next one created from another
// thread, while a second instance lives throughout. In an LV2 host the plug-in runs a message thread of
// its own, so whatever it posts there runs beside all of this.
#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <random>
#include <thread>

#include "host_fixture.h"
#include "support/automation_stress.h"

namespace {

constexpr int runs = 20, rounds = 30, blocks = 200;

class Host_stress : public testing::TestWithParam<Host_case> {};

// The host's side of a hosted LV2 instance (JUCE's hosting) posts updates to the host's message thread, and
// such an update may run while the instance is destroyed on another thread. The host therefore holds its
// message thread while it destroys an LV2 instance elsewhere: the thread that destroys asks, the message
// thread parks, and the destruction runs beside nothing of the host's. (A hosted VST3 instance moves its
// own destruction to the host's message thread.)
struct Parked_message_thread {
  enum : int { running, asked, parked, done };
  const bool hold;
  std::atomic<int> phase{running};
  void Hold() {  // the destroying thread
    if (!hold) return;
    phase = asked;
    while (phase != parked) std::this_thread::yield();
  }
  void Serve() {  // the message thread, until the destroying thread is done
    while (phase != done) {
      int expected = asked;
      if (phase.compare_exchange_strong(expected, parked)) continue;
      if (phase == running) juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
      else std::this_thread::yield();
    }
  }
};

// One instance's life on the calling thread: create, prepare, play while automating, release, destroy.
void Round(const juce::PluginDescription& d, bool play_notes, std::mt19937& rng, Parked_message_thread& host) {
  static constexpr int sizes[] = {64, 100, 128, 256, 512, 1024};
  const double rate = rng() % 2 ? 44100.0 : 48000.0;
  const int block = sizes[rng() % std::size(sizes)];
  auto p = create_plugin(d, rate, block);
  ASSERT_NE(p, nullptr);
  p->prepareToPlay(rate, block);
  Automate_and_play(*p, block, blocks, play_notes, false, rng);
  p->releaseResources();
  host.Hold();
  p.reset();
}

TEST_P(Host_stress, AutomationWhileInstancesComeAndGoOnOtherThreads) {
  const auto d = find_plugin(GetParam());
  ASSERT_NE(d, nullptr);
  const bool play_notes = juce::String(GetParam().bundle->edition) != "Lirvane_Analyzer";
  auto keeper = create_plugin(*d, 48000.0, 512);
  ASSERT_NE(keeper, nullptr);
  keeper->prepareToPlay(48000.0, 512);
  run_block(*keeper, {}, 512);
  for (int run = 0; run < runs && !HasFailure(); ++run) {
    std::mt19937 rng{unsigned(run)};
    for (int r = 0; r < rounds && !HasFailure(); ++r) {
      // A new thread for each instance; this one stays the host's message thread meanwhile.
      Parked_message_thread host{GetParam().format == Host_format::lv2};
      std::thread host_thread([&] {
        Round(*d, play_notes, rng, host);
        host.phase = Parked_message_thread::done;
      });
      host.Serve();
      host_thread.join();
    }
  }
  run_block(*keeper, {}, 512);
}

INSTANTIATE_TEST_SUITE_P(Bundles, Host_stress, testing::ValuesIn(all_host_cases()),
                         [](const testing::TestParamInfo<Host_case>& i) { return i.param.label(); });

}  // namespace
