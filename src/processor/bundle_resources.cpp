#include "processor/bundle_resources.h"

#include <juce_events/juce_events.h>

juce::File Bundle_resources() {
  // A plug-in's shared library; a Standalone's own executable, which the system names even when the
  // application was started by a bare name through a link on the search path (the plug-in's way of finding
  // its library would then give a name relative to the working folder).
  const auto binary = juce::File::getSpecialLocation(juce::JUCEApplicationBase::isStandaloneApp()
                                                         ? juce::File::hostApplicationPath
                                                         : juce::File::currentExecutableFile);
  auto folder = binary.getParentDirectory();
  if (folder.getParentDirectory().getFileName() == "Contents") folder = folder.getParentDirectory().getChildFile("Resources");
  return folder;
}
