// The editor painted into an image, no display needed; the PNG is kept for a developer to look at.
#include <gtest/gtest.h>

#include "processor/PluginEditor.h"
#include "processor/PluginProcessor.h"

namespace {

TEST(Editor, PaintsItsFullSize) {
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
  // The edition's name stands in the top band, over the background.
  const auto background = image.getPixelAt(512, 700);
  int ink = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < image.getWidth(); ++x) ink += image.getPixelAt(x, y) != background;
  EXPECT_GT(ink, 50) << "nothing was drawn";
}

}  // namespace
