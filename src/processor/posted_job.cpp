/*
 * Jobs sit in objects that can outlive their owner, so a destructor empties the job under the gate
 * and a late callback then finds nothing to call.
 */
#include "processor/posted_job.h"

#include <memory>
#include <utility>

Posted_job::Posted_job(Job_gate_ptr gate, std::function<void()> job) : message(new Message) {
  message->gate = std::move(gate);
  message->job = std::move(job);
}

Posted_job::~Posted_job() {
  Message& m = *message;
  m.gate->Locked([&m] { m.job = nullptr; });
}

void Posted_job::Trigger() {
  // Later callers fold into the run already posted; a failed post clears the flag, or no Trigger
  // could post again.
  if (!message->pending.exchange(true) && !message->post()) message->pending = false;
}

void Posted_job::Run_now_if_pending() { message->Run_if_pending(); }

void Posted_job::Message::messageCallback() { Run_if_pending(); }

void Posted_job::Message::Run_if_pending() {
  gate->Run([this] {
    // Cleared before the job runs, so a Trigger made during it posts a further run.
    if (pending.exchange(false) && job) job();
  });
}

Gated_timer::Gated_timer(Job_gate_ptr gate, std::function<void()> job, int interval_ms) : timer(new Timer) {
  timer->gate = std::move(gate);
  timer->job = std::move(job);
  // Started last, so the first callback finds gate and job set.
  timer->startTimer(interval_ms);
}

Gated_timer::~Gated_timer() {
  Timer* t = timer;
  t->stopTimer();
  t->gate->Locked([t] { t->job = nullptr; });
  if (juce::MessageManager::existsAndIsCurrentThread())
    delete t;
  else  // deleted with the message, on the message thread, or at once when there is none
    juce::MessageManager::callAsync([owned = std::shared_ptr<Timer>(t)] {});
}

void Gated_timer::Timer::timerCallback() {
  gate->Run([this] {
    if (job) job();
  });
}
