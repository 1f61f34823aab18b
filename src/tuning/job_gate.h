#pragma once
// The door through which work handed to another thread reaches one instance. A host may destroy an
// instance on one thread while the message thread is about to run a job of it (an LV2 host's plug-in
// runs a message thread of its own), so every such job runs through the instance's gate: only while the
// gate is open, and under its lock, so that closing the gate waits for a job that is running. The gate
// is shared by whatever still holds a job of the instance (a queued message, an open message box), and
// so outlives the instance.
#include <memory>
#include <mutex>

class Job_gate {
 public:
  // Runs job() unless the gate is closed; returns whether it ran. The lock is recursive: a job may run
  // another job of the same instance at once.
  template <class F>
  bool Run(F&& job) {
    std::lock_guard<std::recursive_mutex> lock(mtx);
    if (!open) return false;
    job();
    return true;
  }
  // Runs f() under the lock whether the gate is open or not: a job's owner forgets the job in it.
  template <class F>
  void Locked(F&& f) {
    std::lock_guard<std::recursive_mutex> lock(mtx);
    f();
  }
  // From now on no job runs; waits for the one that is running, unless it is the caller's own thread.
  void Close() {
    std::lock_guard<std::recursive_mutex> lock(mtx);
    open = false;
  }
  bool Is_open() {
    std::lock_guard<std::recursive_mutex> lock(mtx);
    return open;
  }

 private:
  std::recursive_mutex mtx;
  bool open = true;
};

using Job_gate_ptr = std::shared_ptr<Job_gate>;
