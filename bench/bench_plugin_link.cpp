// MIDI received over the network link in a 64-sample block at 48 kHz: the link's share of a block (the
// block's time less that of the same block with nothing received, measured in the same run) and how many
// blocks a received message waits before it is played. Two loads: a flood (256 one-note messages waiting,
// the receiver's list topped up before every block) and 50 frames of 819 note records arriving at once.
// Each message goes through the receiver's own filing; note-ons are played (mute off) so that they are
// counted at the output.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <vector>

#include "network/link.h"
#include "network/records.h"
#include "processor/PluginProcessor.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int block_size = 64;
constexpr double block_us = block_size / 48000.0 * 1e6;
constexpr int peer = 3;

struct Linked_instance {
  juce::ScopedJuceInitialiser_GUI runtime;
  Processor p;
  juce::AudioBuffer<float> audio{2, block_size};
  juce::MidiBuffer midi;
  int key = 0;
  Linked_instance() {
    p.setRateAndBufferSizeDetails(48000.0, block_size);
    p.tuning1->opt_syn = 0;
    p.tuning->opt_external_connect = 1;  // draining the received list; nothing is sent (no output id)
    p.tuning->id_input = 11;
    p.tuning->id_output = 10;
    p.tuning1->opt_mute_EC = 0;
    midi.ensureSize(65536);
  }
  // A frame of n one-note records: note-ons and their note-offs in turn, over five octaves.
  std::vector<unsigned char> Frame(int n) {
    std::vector<unsigned char> payload;
    for (int i = 0; i < n; ++i, ++key) {
      const unsigned char k = static_cast<unsigned char>(36 + (key / 2) % 60);
      const unsigned char status = key % 2 ? 0x80 : 0x90;
      payload.insert(payload.end(), {EC_record_midi, 3, status, k, static_cast<unsigned char>(key % 2 ? 0 : 100)});
    }
    return payload;
  }
  void Receive(int records) {
    const std::vector<unsigned char> payload = Frame(records);
    EC_Reception(&p, peer, payload.data(), payload.size());
  }
  std::size_t In_list() {
    std::lock_guard<std::mutex> lock(p.tuning1->mtx_EC_in);
    return p.tuning1->EC_in.size();
  }
  // Taken by the receiver and not played yet: in its list, or taken by a block that left them for later.
  std::size_t Waiting() { return In_list() + p.L_midi_EC_carry.size(); }
  // One block; its time in microseconds and the received notes it played.
  double Block(int& played) {
    midi.clear();
    audio.clear();
    const auto t0 = Clock::now();
    p.processBlock(audio, midi);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    played = 0;
    for (const auto e : midi)
      if (e.numBytes == 3 && ((e.data[0] & 0xF0) == 0x90 || (e.data[0] & 0xF0) == 0x80)) ++played;
    return us;
  }
};

// Blocks with nothing received, for the baseline: their median, and their longest (what the machine
// itself adds to a block now and then, link or not) as a counter.
double Quiet_block_us(benchmark::State& state, Linked_instance& l, int blocks) {
  std::vector<double> us;
  int played;
  for (int i = 0; i < blocks; ++i) us.push_back(l.Block(played));
  std::sort(us.begin(), us.end());
  state.counters["quiet_block_max_us"] = us.back();
  return us[us.size() / 2];
}

void Report(benchmark::State& state, std::vector<double>& share_us, int longest_wait, long played, long lost) {
  std::sort(share_us.begin(), share_us.end());
  state.counters["link_share_max_us"] = share_us.back();
  state.counters["link_share_p99.9_us"] = share_us[std::size_t(0.999 * double(share_us.size() - 1))];
  state.counters["link_share_median_us"] = share_us[share_us.size() / 2];
  state.counters["max_of_block_%"] = 100.0 * share_us.back() / block_us;
  state.counters["blocks_over_10%"] =
      double(share_us.end() - std::upper_bound(share_us.begin(), share_us.end(), 0.1 * block_us));
  state.counters["blocks"] = double(share_us.size());
  state.counters["longest_wait_blocks"] = longest_wait;
  state.counters["played"] = double(played);
  state.counters["lost"] = double(lost);
}

// Each iteration: top the received list up to the receiver's limit, run one block.
void BM_Link_flood(benchmark::State& state) {
  Linked_instance l;
  const double quiet = Quiet_block_us(state, l, 2000);
  std::deque<long> arrived;  // block of arrival of each message waiting, in order
  std::vector<double> share_us;
  long block = 0, played_total = 0;
  int longest_wait = 0;
  for (auto _ : state) {
    const std::size_t room = EC_in_limit - l.In_list();  // all of which the receiver takes
    l.Receive(int(room));
    arrived.insert(arrived.end(), room, block);
    int played;
    share_us.push_back(std::max(0.0, l.Block(played) - quiet));
    for (int i = 0; i < played && !arrived.empty(); ++i) {
      longest_wait = std::max(longest_wait, int(block - arrived.front()) + 1);
      arrived.pop_front();
    }
    played_total += played;
    ++block;
  }
  const long lost = long(arrived.size()) - long(l.Waiting());  // taken by the list, neither played nor waiting
  Report(state, share_us, longest_wait, played_total, lost);
}
BENCHMARK(BM_Link_flood)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// Each iteration: 50 frames of 819 records (4095 bytes each) at once, then blocks until all that the
// receiver took has been played.
void BM_Link_maximal_frames(benchmark::State& state) {
  Linked_instance l;
  const double quiet = Quiet_block_us(state, l, 2000);
  std::vector<double> share_us;
  long played_total = 0, lost = 0;
  int longest_wait = 0;
  for (auto _ : state) {
    for (int f = 0; f < 50; ++f) l.Receive(819);
    const long taken = long(l.Waiting());
    long played_here = 0;
    int blocks = 0;
    while (played_here < taken && blocks < 1000) {
      int played;
      share_us.push_back(std::max(0.0, l.Block(played) - quiet));
      played_here += played;
      ++blocks;
    }
    longest_wait = std::max(longest_wait, blocks);
    lost += taken - played_here;
    played_total += played_here;
  }
  Report(state, share_us, longest_wait, played_total, lost);
}
BENCHMARK(BM_Link_maximal_frames)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
