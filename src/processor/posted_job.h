#pragma once
// Jobs an instance hands to the message thread: one posted on demand (host automation) and one run by a
// timer (the trace printer). Each runs through the instance's Job_gate, and forgets its work when it is
// destroyed, so no order of host threads can run it on a deleted or half-built instance.
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

#include "tuning/job_gate.h"

// Posted at most once until it has run. Triggering never blocks and allocates nothing of its own: the
// message is made once and posted again each time.
class Posted_job {
 public:
  Posted_job(Job_gate_ptr gate, std::function<void()> job);
  ~Posted_job();  // waits for a running job; a message still queued then does nothing
  void Trigger();
  void Run_now_if_pending();  // message thread

 private:
  struct Message : juce::CallbackMessage {
    void messageCallback() override;
    void Run_if_pending();
    Job_gate_ptr gate;
    std::function<void()> job;  // read and cleared under the gate's lock
    std::atomic<bool> pending{false};
  };
  juce::ReferenceCountedObjectPtr<Message> message;
};

// Runs its job every `interval_ms` on the message thread. The framework's timer may call back just after
// it was stopped from another thread, so the timer object goes to the message thread to be deleted.
class Gated_timer {
 public:
  Gated_timer(Job_gate_ptr gate, std::function<void()> job, int interval_ms);
  ~Gated_timer();

 private:
  struct Timer : juce::Timer {
    void timerCallback() override;
    Job_gate_ptr gate;
    std::function<void()> job;  // read and cleared under the gate's lock
  };
  Timer* timer;
};
