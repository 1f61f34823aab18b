// The engine wrapper: the sound bank is loaded once per process and unloaded with the last wrapper,
// and a wrapper destroyed while started does not leave the engine instance running.
#include <gtest/gtest.h>

#include "synth/dynsyn.h"
#include "synth/midisyn.h"

namespace {

struct Engine_calls {
  int load = 0, unload = 0, stop = 0, done = 0;
};
Engine_calls calls;
int fake_instance;

aplug_ops Fake_engine() {
  aplug_ops ops{};
  ops.load = [] { ++calls.load; };
  ops.unload = [] { ++calls.unload; };
  ops.stop = [](aplug_handle h) { calls.stop += (h == &fake_instance); };
  ops.done = [](aplug_handle h) { calls.done += (h == &fake_instance); };
  return ops;
}

}  // namespace

TEST(Midisyn, TwoInstancesLoadTheBankOnce) {
  const aplug_ops engine = Fake_engine();
  calls = {};
  ASSERT_EQ(N_plugins, 0);
  {
    Midisyn first(&engine);
    EXPECT_EQ(first.ops, &engine);
    EXPECT_EQ(first.started, 0);
    {
      Midisyn second(&engine);
      EXPECT_EQ(N_plugins, 2);
      EXPECT_EQ(calls.load, 1);
    }
    EXPECT_EQ(N_plugins, 1);
    EXPECT_EQ(calls.unload, 0);  // the survivor keeps the bank
  }
  EXPECT_EQ(N_plugins, 0);
  EXPECT_EQ(calls.unload, 1);
  { Midisyn again(&engine); }  // a later instance loads afresh
  EXPECT_EQ(calls.load, 2);
  EXPECT_EQ(calls.unload, 2);
}

TEST(Midisyn, DestroyedWhileStartedStopsTheEngineInstance) {
  const aplug_ops engine = Fake_engine();
  calls = {};
  {
    Midisyn m(&engine);
    ASSERT_TRUE(m.Allocate_buffers(2, 64));
    m.instance = &fake_instance;
    m.started = 1;
  }
  EXPECT_EQ(calls.stop, 1);
  EXPECT_EQ(calls.done, 1);
  {
    Midisyn m(&engine);  // released before: nothing to stop
  }
  EXPECT_EQ(calls.stop, 1);
}

TEST(Midisyn, BuffersAreOneZeroedAllocation) {
  const aplug_ops engine = Fake_engine();
  Midisyn m(&engine);
  ASSERT_TRUE(m.Allocate_buffers(2, 64));
  EXPECT_EQ(m.buffers[1], m.buffers[0] + 64);
  EXPECT_EQ(m.buffers[2], nullptr);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(m.buffers[0][i], 0);
  EXPECT_FALSE(m.Allocate_buffers(APLUG_MAXBUF + 1, 64));
  EXPECT_EQ(m.buffers[0], nullptr);  // nothing held after a refusal
  EXPECT_FALSE(m.Allocate_buffers(2, 0));
}

TEST(DynSyn, AnnouncesItselfAndDefaultsOn) {
  testing::internal::CaptureStdout();
  DynSyn d(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "DynSyn::DynSyn()\n");
  EXPECT_EQ(d.opt_dynsyn, 1);
  EXPECT_TRUE(d.L_midi_messages.empty());
}
