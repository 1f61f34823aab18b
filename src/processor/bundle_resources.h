#pragma once
// The folder of the running bundle's own resources (the sound bank, the user's guide). VST3:
// Contents/Resources of the bundle; LV2: the bundle itself; Standalone: the folder of the executable,
// where the build puts them.
#include <juce_core/juce_core.h>

juce::File Bundle_resources();
