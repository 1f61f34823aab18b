#pragma once
// The sender of one instance: its thread writes the records that the audio thread and the name
// announcement leave in the pending buffer, as frames cut at record boundaries. The record lives as long
// as the instance, so a wake-up from the audio thread always meets a live object; only its thread comes
// and goes with the connection.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

struct lvnet_conn;

class EC_Sender {
 public:
  EC_Sender();

  // Any thread; never blocks. The wake-up is remembered until the loop has taken the pending bytes, so
  // one that arrives while the loop writes is not lost.
  void Wake();
  // The thread's body: until `running` is cleared by Stop, takes what is pending under its mutex and writes
  // it to `conn` as frames of `id` (read at each frame). Bytes taken while the link is dead are dropped.
  // `running` must be set before the thread starts.
  void Loop(lvnet_conn* conn, std::atomic<std::uint8_t>& running, std::vector<unsigned char>& pending,
            std::mutex& mtx_pending, const std::atomic<int>& id);
  // Clears `running` under the sender's mutex and wakes the loop (message thread).
  void Stop(std::atomic<std::uint8_t>& running);

 private:
  std::mutex mtx;
  std::condition_variable cv;
  std::atomic<bool> woken{false};
  std::vector<unsigned char> taken;  // what the loop writes, swapped with the pending buffer
};
