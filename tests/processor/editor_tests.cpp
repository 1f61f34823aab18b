// The editor painted into an image, no display needed; the PNG is kept for a developer to look at.
#include <gtest/gtest.h>

#include "processor/PluginEditor.h"
#include "processor/PluginProcessor.h"

namespace {

TEST(Editor, PaintsItsFullSizeInTheLookAndFeelsBackground) {
  juce::ScopedJuceInitialiser_GUI runtime;
  Processor p;
  std::unique_ptr<juce::AudioProcessorEditor> editor(p.createEditor());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->getWidth(), 1024);
  EXPECT_EQ(editor->getHeight(), 790);
  const auto image = editor->createComponentSnapshot(editor->getLocalBounds());
  EXPECT_EQ(image.getWidth(), 1024);
  // Beside the test binary, in the build tree.
  auto png = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                 .getParentDirectory()
                 .getChildFile("editor_in_process.png");
  png.deleteFile();
  juce::FileOutputStream out(png);
  ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
  const auto background = editor->getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
  EXPECT_EQ(image.getPixelAt(512, 700), background);
  EXPECT_EQ(image.getPixelAt(3, 3), background);
}

}  // namespace
