#pragma once
// The settings pages' rows, as their tables give them, on the page base's labels and fixed bounds: every
// control 20 pixels high, a control named by the caption at its left and followed by a 12-pixel spacer, a
// toggle with no text named by the caption at its right. Sliders and combos take their first value with an
// asynchronous notification, so their handlers run once the hub has set them from the model and store only
// what the model does not hold (a value off the slider's grid, a combo's no-selection).
#include <functional>
#include <initializer_list>

#include "gui/page_base.h"

class Page_rows : public Page_base {
 public:
  using Page_base::Page_base;

  // A caption of no id (an empty one is a spacer) at x, y: 8 pixels per character of its text wide unless w
  // is given.
  juce::Label* Label(const juce::String& text, int x, int y, int w = -1);
  // The caption `text` at x, the control after it (120 wide) and the spacer, named after the control;
  // returns where the row's next caption starts, 24 pixels after the spacer.
  int Row(const char* text, int x, int y, juce::Component* control);

  // The page base's toggle row, its caption 8 pixels per character + 12 wide; the toggle is set without
  // notification, and on_click runs on every click.
  juce::ToggleButton* Toggle(juce::Button* Com::*member, const char* id, int x, int y, const char* name, bool on,
                             const char* tooltip, std::function<void()> on_click);
  // A horizontal slider with its read-only 50 x 20 box, its key's range, then `value` announced asynchronously.
  juce::Slider* Slider(juce::Slider* Com::*member, const char* id, double step, double value,
                       std::function<void()> on_change);
  // A combo of the items (ids from 1) selecting id value + 1, announced asynchronously.
  juce::ComboBox* Combo(juce::ComboBox* Com::*member, const char* id, std::initializer_list<const char*> items,
                        int value, std::function<void()> on_change);
  // A combo created empty, filled by the hub's refresh.
  juce::ComboBox* Combo(juce::ComboBox* Com::*member, const char* id, std::function<void()> on_change);
  // The page base's button row (not a setting).
  juce::TextButton* Button(juce::Button* Com::*member, const char* id, const char* text, int x, int y, int w,
                           std::function<void()> on_click);
};

// A slider handler's store: its value into `setting` (an integer setting truncated toward zero) when it
// differs from it within the grid's tolerance. Returns whether it stored.
inline bool Store_value(const juce::Slider* s, double& setting) {
  if (!s || Slider_shows(*s, setting)) return false;
  setting = s->getValue();
  return true;
}
inline bool Store_value(const juce::Slider* s, int& setting) {
  if (!s || Slider_shows(*s, setting)) return false;
  setting = int(s->getValue());
  return true;
}
// A combo handler's store: the selected id - 1 into `setting` when the combo has a selection and it differs.
// Returns whether it stored.
template <class Setting>
bool Store_choice(const juce::ComboBox* combo, Setting& setting) {
  int v;
  if (!combo || !Combo_choice(*combo, v) || v == setting) return false;
  setting = v;
  return true;
}
