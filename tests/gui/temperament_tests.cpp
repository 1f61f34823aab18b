// The temperament pages and the temperament-list file through the harness, in DovoZO.
#include "panel_harness.h"
#include "gui/file_chooser_juce.h"
#include "utils/chooser_recorder.h"

namespace {

using Panel = Panel_test;

// The open dialog of JUCE's own chooser (no platform dialog on this system), or null.
juce::FileBrowserComponent* File_browser_in(juce::Component* c) {
  if (auto* browser = dynamic_cast<juce::FileBrowserComponent*>(c)) return browser;
  for (juce::Component* child : c->getChildren())
    if (auto* browser = File_browser_in(child)) return browser;
  return nullptr;
}
juce::FileBrowserComponent* Open_file_browser() {
  auto& desktop = juce::Desktop::getInstance();
  for (int i = 0; i < desktop.getNumComponents(); ++i)
    if (auto* browser = File_browser_in(desktop.getComponent(i))) return browser;
  return nullptr;
}

// The editor installs the framework's chooser, which opens the kind asked and closes with the hub.
TEST_F(Panel, JuceChooserOpensTheKindAskedAndClosesWithTheHub) {
  ASSERT_EQ(Choose_file, Choose_file_juce);
  for (File_dialog kind : {File_dialog::open, File_dialog::save}) {
    bool answered = false;
    Choose_file(kind, "Temperaments", [&](const std::string&) { answered = true; });
    Deliver();
    juce::FileBrowserComponent* browser = Open_file_browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->isSaveMode(), kind == File_dialog::save);
    Close();
    Deliver();
    EXPECT_EQ(Open_file_browser(), nullptr);
    EXPECT_FALSE(answered);
    Open();
  }
}

TEST(Chooser_seam, TestRecorderStaysWhenTheEditorOpens) {
  Chooser_recorder chooser;
  juce::ScopedJuceInitialiser_GUI runtime;
  Processor p;
  std::unique_ptr<juce::AudioProcessorEditor> editor(p.createEditor());
  EXPECT_NE(Choose_file, Choose_file_juce);
  Choose_file(File_dialog::save, "t", nullptr);
  EXPECT_EQ(Chooser_recorder::asked().size(), 1u);
}

}  // namespace
