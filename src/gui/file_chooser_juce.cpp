/*
 * Keeps the current dialog in one static owner, so replacing or resetting that owner closes the
 * dialog, and passes the chosen path to the caller's callback.
 */
#include "gui/file_chooser_juce.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace {
std::unique_ptr<juce::FileChooser>& open_chooser() {
  static std::unique_ptr<juce::FileChooser> chooser;
  return chooser;
}
}  // namespace

void Choose_file_juce(File_dialog kind, const std::string& title, File_answer answer) {
  int flags = juce::FileBrowserComponent::canSelectFiles;
  if (kind == File_dialog::save)
    flags |= juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting;
  else
    flags |= juce::FileBrowserComponent::openMode;
  auto& chooser = open_chooser();
  chooser = std::make_unique<juce::FileChooser>(
      juce::String(title), juce::File::getSpecialLocation(juce::File::userHomeDirectory), "*");
  juce::FileChooser* launched = chooser.get();
  chooser->launchAsync(flags, [answer, launched](const juce::FileChooser& fc) {
    // A cancelled dialog gives an empty File, so the answer then receives an empty path.
    std::string path = fc.getResult().getFullPathName().toStdString();
    // The chooser is still inside its own call: it goes on a later turn of the message loop.
    juce::MessageManager::callAsync([launched] {
      // The pointer is compared, not dereferenced: if the answer has launched another dialog by
      // now, the owner holds a different chooser, which stays open.
      if (open_chooser().get() == launched) open_chooser().reset();
    });
    if (answer) answer(path);
  });
}

void Close_file_chooser_juce() { open_chooser().reset(); }
