// The Audio Unit entry points: both factory names open a working Processor and close it again.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "processor/au_entry.h"

namespace {

TEST(AudioUnitEntry, BothFactoriesOpenAndCloseAnInstance) {
  juce::ScopedJuceInitialiser_GUI runtime;
  Lirvane_AU_description desc;
  for (auto factory : {&JuceAUFactory, &Dovek_Lirvane_AnalyzerAUFactory}) {
    auto* au = static_cast<Lirvane_AU_interface*>(factory(&desc));
    ASSERT_NE(au, nullptr);
    EXPECT_EQ(au->Open(au, nullptr), 0);
    ASSERT_NE(au->processor, nullptr);
    EXPECT_EQ(au->processor->getName(), juce::String(JucePlugin_Name));
    EXPECT_EQ(au->Lookup(0), nullptr);
    EXPECT_EQ(au->Close(au), 0);
  }
}

}  // namespace
