// The host-test program: JUCE's GUI runtime around GoogleTest, so editors can be opened under Xvfb.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

#include "support/x_errors.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // A home of its own: JUCE's LV2 hosting reads ~/.lv2 before the build's folders, and lilv keeps the first
  // bundle of a URI it meets, so bundles installed there would be tested in place of the build's.
  juce::File(LIRVANE_HOST_HOME).createDirectory();
  setenv("HOME", LIRVANE_HOST_HOME, 1);
  Tolerate_x_errors();
  juce::ScopedJuceInitialiser_GUI juce_runtime;
  return RUN_ALL_TESTS();
}
