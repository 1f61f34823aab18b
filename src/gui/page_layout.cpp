/*
 * Lays out a page's direct children from a table of component IDs and makes captions as labels in
 * hub members.
 */
#include "gui/page_layout.h"

void Lay_out(juce::Component& page, std::initializer_list<Bounds_row> rows) {
  for (const Bounds_row& r : rows)
    if (juce::Component* c = page.findChildWithID(r.id)) c->setBounds(r.x, r.y, r.width, r.height);
}

juce::Label* Caption(Page_base& page, juce::Label* Com::*member, const char* id, const char* text) {
  return page.Make<juce::Label>(member, id, juce::String(id), juce::String(text));
}
