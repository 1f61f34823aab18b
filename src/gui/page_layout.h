#pragma once
// Captions and fixed layouts of the pages: a caption is a label made into its hub member; a layout is
// the page's table of component IDs and bounds, applied in its resized.
#include <initializer_list>

#include "gui/page_base.h"

struct Bounds_row {
  const char* id;
  int x, y, width, height;
};
// Sets the bounds of each of the page's children named in `rows`; a row without its child is skipped.
void Lay_out(juce::Component& page, std::initializer_list<Bounds_row> rows);
// A label with `text` (an empty one is a spacer) made into the hub member `member`, named `id`.
juce::Label* Caption(Page_base& page, juce::Label* Com::*member, const char* id, const char* text = "");
