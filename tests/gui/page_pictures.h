#pragma once
// A page of the hub's table painted alone at the size its holder gives it, into
// build/tests/gui/<edition>/<name>.png: the developer pages sit behind the access code, so the editor's own
// picture never shows them.
#include "panel_harness.h"

// An image written as build/tests/gui/<edition>/<name>.png; returns the file.
inline juce::File Save_picture(const juce::Image& image, const juce::String& name) {
  const juce::File folder(LIRVANE_GUI_OUT);
  folder.createDirectory();
  const juce::File png = folder.getChildFile(name + ".png");
  png.deleteFile();
  juce::FileOutputStream out(png);
  EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out)) << png.getFullPathName();
  return png;
}

inline juce::File Page_picture(Com& hub, int number, const juce::String& name) {
  Page_base* page = hub.page[std::size_t(number)];
  EXPECT_NE(page, nullptr) << number;
  if (!page) return {};
  // Shown in its holder's tabs, so it draws with the holder's look as the musician sees it.
  for (Page_base* holder : hub.page)
    if (holder && holder->tabs)
      for (int i = 0; i < holder->tabs->getNumTabs(); ++i)
        if (holder->tabs->getTabContentComponent(i) == page) holder->tabs->setCurrentTabIndex(i);
  page->setBounds(0, 0, 1024, 780);
  // On the editor's background, which the page itself does not paint.
  juce::Image image(juce::Image::ARGB, page->getWidth(), page->getHeight(), true);
  {
    juce::Graphics g(image);
    g.fillAll(page->getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
    page->paintEntireComponent(g, true);
  }
  return Save_picture(image, name);
}
