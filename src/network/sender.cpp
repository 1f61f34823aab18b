#include "network/sender.h"

#include <chrono>

#include "network/frames.h"
#include "network/lvnet.h"
#include "network/records.h"

namespace {
// A wake-up whose notification fell between the loop's check and its wait is picked up after this.
constexpr std::chrono::milliseconds missed_wake_bound{20};
}  // namespace

EC_Sender::EC_Sender() { taken.reserve(EC_pending_limit); }

void EC_Sender::Wake() {
  woken.store(true);
  cv.notify_one();
}

void EC_Sender::Stop(std::atomic<std::uint8_t>& running) {
  std::lock_guard<std::mutex> lock(mtx);
  running.store(0);
  cv.notify_one();
}

void EC_Sender::Loop(lvnet_conn* conn, std::atomic<std::uint8_t>& running, std::vector<unsigned char>& pending,
                     std::mutex& mtx_pending, const std::atomic<int>& id) {
  std::unique_lock<std::mutex> lock(mtx);
  while (running.load() == 1) {
    if (!woken.exchange(false)) {
      cv.wait_for(lock, missed_wake_bound, [&] { return woken.load() || running.load() != 1; });
      continue;
    }
    lock.unlock();
    {
      std::lock_guard<std::mutex> take(mtx_pending);
      taken.clear();
      taken.swap(pending);  // both keep the reserved room: the audio thread appends without allocating
    }
    for (std::size_t at = 0; at < taken.size() && running.load() == 1;) {
      const std::size_t n = lvnet_frame_cut(taken.data() + at, taken.size() - at);
      if (!lvnet_send(conn, id.load(), taken.data() + at, n)) break;  // dead: the rest is dropped
      at += n;
    }
    lock.lock();
  }
}
