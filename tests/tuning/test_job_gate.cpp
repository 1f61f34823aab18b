// The gate through which message-thread jobs reach an instance: closing it waits for the job that is
// running, and nothing runs after it closed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tuning/job_gate.h"

namespace {

TEST(Job_gate, CloseWaitsForTheRunningJobAndNothingRunsAfterIt) {
  Job_gate gate;
  std::atomic<int> stage{0};
  std::thread message_thread([&] {
    gate.Run([&] {
      stage = 1;
      while (stage != 2) std::this_thread::yield();
      stage = 3;  // still inside the job: the instance must still be there
    });
  });
  while (stage != 1) std::this_thread::yield();
  std::atomic<bool> closed{false};
  std::thread host_thread([&] {
    gate.Close();
    closed = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(closed) << "the gate closed while a job was running";
  stage = 2;
  host_thread.join();
  message_thread.join();
  EXPECT_EQ(stage, 3);
  EXPECT_FALSE(gate.Run([&] { stage = 4; }));
  EXPECT_EQ(stage, 3);
  EXPECT_FALSE(gate.Is_open());
}

TEST(Job_gate, AJobMayRunAnotherJobAndCloseItsOwnGate) {
  Job_gate gate;
  int inner = 0;
  EXPECT_TRUE(gate.Run([&] {
    gate.Run([&] { ++inner; });
    gate.Close();  // an instance destroyed from one of its own jobs
    gate.Run([&] { ++inner; });
  }));
  EXPECT_EQ(inner, 1);
}

}  // namespace
