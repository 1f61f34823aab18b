#pragma once
// One instance and a hub over its objects, as the editor builds them. A test's own fixture adds the
// controls its pages would create and hands them to the hub in its SetUp, after this one.
#include <gtest/gtest.h>

#include <memory>

#include "gui/com.h"
#include "instance_fixture.h"
#include "processor/PluginProcessor.h"

struct Hub_test : Instance_test {
  std::unique_ptr<Processor> p;
  std::unique_ptr<Com> hub;

  void SetUp() override {
    Instance_test::SetUp();
    if (HasFatalFailure()) return;
    p = std::make_unique<Processor>();
    hub = std::make_unique<Com>(nullptr, p->tuning, p->lattice, p->manager, p->pitch, p->tunplot, p->netplot,
                                p->markov, p->musician, p->edsyn, p->midi, p->dynsyn);
    hub->Stop_heartbeat();  // a test runs the ticks it needs itself
  }
  // The hub goes first: it points into the instance and into the controls of the test's fixture.
  void TearDown() override {
    hub.reset();
    p.reset();
  }
};
