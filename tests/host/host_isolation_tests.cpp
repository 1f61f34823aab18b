// The host tests load the bundles of this build, never a copy installed in ~/.lv2, which lilv reads first
// (ctest runs these cases once more as a user with stale copies there).
#include <gtest/gtest.h>

#include "host_fixture.h"

namespace {

TEST(HostIsolation, TheBuildsLv2BundlesAreTheOnesLoaded) {
  for (const auto& b : host_bundles) {
    const auto d = find_plugin({&b, Host_format::lv2});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name, juce::String(b.edition)) << "not the build's bundle";
  }
}

}  // namespace
