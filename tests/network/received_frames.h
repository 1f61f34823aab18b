// What a link connection's receiver delivered, for the tests that wait on it (every wait bounded).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

struct Received {
  using Bytes = std::vector<unsigned char>;
  std::mutex mtx;
  std::condition_variable cv;
  std::vector<std::pair<int, Bytes>> frames;
  static void Callback(void* user, int id, const unsigned char* p, unsigned long n) {
    auto& r = *static_cast<Received*>(user);
    std::lock_guard<std::mutex> lock(r.mtx);
    r.frames.emplace_back(id, Bytes(p, p + n));
    r.cv.notify_all();
  }
  // Whether `count` frames have come within `ms`.
  bool Wait(std::size_t count, int ms = 3000) {
    std::unique_lock<std::mutex> lock(mtx);
    return cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return frames.size() >= count; });
  }
  // Whether `frame` from `id` has come within 2 s.
  bool Got(int id, const Bytes& frame) {
    std::unique_lock<std::mutex> lock(mtx);
    return cv.wait_for(lock, std::chrono::seconds(2), [&] {
      for (const auto& f : frames)
        if (f.first == id && f.second == frame) return true;
      return false;
    });
  }
};
