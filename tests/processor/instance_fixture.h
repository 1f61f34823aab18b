#pragma once
// For tests that create instances: the JUCE runtime they need, and a check that no earlier test left an
// instance alive, since the instances share process-wide state (the lattice, the registry).
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"

struct Instance_test : testing::Test {
  juce::ScopedJuceInitialiser_GUI runtime;
  void SetUp() override { ASSERT_TRUE(L_processors.empty()) << "a previous test left an instance alive"; }
};
