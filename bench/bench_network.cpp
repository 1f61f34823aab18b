// The network link on loopback: a round trip A -> relay -> B -> A up to A's received-MIDI list, with its
// median and 99th percentile, and a disconnect while the peer has stopped reading.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "network/lvnet.h"
#include "network/records.h"
#include "relay.h"

namespace {

using Clock = std::chrono::steady_clock;
using Midi_list = std::vector<std::vector<unsigned char>>;

// One end of the round trip: files what it receives as the plug-in does, and B sends each frame back.
struct End {
  Midi_list midi;
  std::mutex mtx_midi;
  EC_name_list names;
  std::mutex mtx_names;
  std::condition_variable arrived;
  lvnet_conn* conn = nullptr;
  lvnet_conn* echo_to = nullptr;  // B answers on its own connection
  static void Callback(void* user, int id, const unsigned char* p, unsigned long n) {
    auto& e = *static_cast<End*>(user);
    const EC_inbox box{&e.midi, &e.mtx_midi, &e.names, &e.mtx_names};
    EC_file_frame(box, 11, 9, id, p, n);
    if (e.echo_to) lvnet_send(e.echo_to, 1, p, n);
    e.arrived.notify_one();
  }
};

void Percentiles(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["p50_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void BM_Link_round_trip(benchmark::State& state) {
  lvnet_log_sink = nullptr;
  Relay relay;
  const std::string port = std::to_string(relay.port);
  End a, b;
  a.conn = lvnet_init("127.0.0.1", port.c_str(), End::Callback, &a);
  b.conn = lvnet_init("127.0.0.1", port.c_str(), End::Callback, &b);
  if (!a.conn || !b.conn) {
    state.SkipWithError("no link");
    return;
  }
  b.echo_to = b.conn;
  while (relay.clients < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const unsigned char note[] = {0, 3, 0x90, 60, 100};
  std::vector<double> us;
  for (auto _ : state) {
    const auto start = Clock::now();
    lvnet_send(a.conn, 0, note, sizeof note);
    std::unique_lock<std::mutex> lock(a.mtx_midi);
    if (!a.arrived.wait_for(lock, std::chrono::seconds(2), [&] { return !a.midi.empty(); })) {
      state.SkipWithError("lost");
      break;
    }
    a.midi.clear();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  Percentiles(state, us);
  for (lvnet_conn* c : {a.conn, b.conn}) lvnet_shutdown(c);
  for (lvnet_conn* c : {a.conn, b.conn}) lvnet_done(c);
}
BENCHMARK(BM_Link_round_trip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A writer stuck on a peer that stopped reading; the disconnect's shutdown, join and release.
void BM_Link_disconnect_stalled(benchmark::State& state) {
  lvnet_log_sink = nullptr;
  std::vector<double> us;
  for (auto _ : state) {
    state.PauseTiming();
    const int listener = lvnet_listen(0, true);
    Peer peer;
    std::thread accept([&] { peer.Accept(listener); });
    lvnet_conn* c = lvnet_init("127.0.0.1", std::to_string(lvnet_port_of(listener)).c_str(), nullptr, nullptr);
    accept.join();
    std::thread writer([c] {
      const std::vector<unsigned char> bytes(4000, 1);
      while (lvnet_send(c, 0, bytes.data(), bytes.size())) {
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the buffers fill, the writer waits
    state.ResumeTiming();
    const auto start = Clock::now();
    lvnet_shutdown(c);
    writer.join();
    lvnet_done(c);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    state.PauseTiming();
    close(listener);
    state.ResumeTiming();
  }
  Percentiles(state, us);
}
BENCHMARK(BM_Link_disconnect_stalled)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
