// The host-test program: JUCE's GUI runtime around GoogleTest, so editors can be opened under Xvfb.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/x_errors.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  Tolerate_x_errors();
  juce::ScopedJuceInitialiser_GUI juce_runtime;
  return RUN_ALL_TESTS();
}
