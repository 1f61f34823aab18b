#include "processor/bundle_resources.h"

juce::File Bundle_resources() {
  // The shared library of a plug-in, the executable of a Standalone.
  const auto binary = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
  auto folder = binary.getParentDirectory();
  if (folder.getParentDirectory().getFileName() == "Contents") folder = folder.getParentDirectory().getChildFile("Resources");
  return folder;
}
