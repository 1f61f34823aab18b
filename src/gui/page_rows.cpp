/*
 * Builds captioned rows of controls on top of the page base, estimating text width at 8 pixels per
 * character. Handlers are attached before the asynchronous first values, so they hear of them.
 */
#include "gui/page_rows.h"

juce::Label* Page_rows::Label(const juce::String& text, int x, int y, int w) {
  // A width of 0 is kept as given; only a negative one is replaced by the estimate.
  return At(Make_label("", text), x, y, w >= 0 ? w : 8 * text.length(), row_height);
}

int Page_rows::Row(const char* text, int x, int y, juce::Component* control) {
  const int w = 8 * juce::String(text).length();
  // The control must already carry its component ID, because both labels are named from it. A
  // four-letter caption at x 12 puts the control at 44, the spacer at 164 and the next row at 200.
  const juce::String id = control->getComponentID();
  At(Make_label((id + "_label").toRawUTF8(), text), x, y, w, row_height);
  At(control, x + w, y, 120, row_height);
  At(Make_label((id + "_pad").toRawUTF8()), x + w + 120, y, 12, row_height);
  return x + w + 120 + 12 + 24;
}

juce::ToggleButton* Page_rows::Toggle(juce::Button* Com::*member, const char* id, int x, int y, const char* name,
                                      bool on, const char* tooltip, std::function<void()> on_click) {
  juce::ToggleButton* t = Make_toggle(member, id, x, y, name, 8 * juce::String(name).length() + 12);
  t->setToggleState(on, juce::dontSendNotification);
  if (tooltip) t->setTooltip(tooltip);
  t->onClick = std::move(on_click);
  return t;
}

juce::Slider* Page_rows::Slider(juce::Slider* Com::*member, const char* id, double step, double value,
                                std::function<void()> on_change) {
  // Starting at the range's lower end makes the later setValue a real change, and so a
  // notification, for any value that lands elsewhere on the grid.
  juce::Slider* s = Make_slider(member, id, step, Key_range(id).getStart());
  s->onValueChange = std::move(on_change);
  s->setValue(value, juce::sendNotificationAsync);
  return s;
}

juce::ComboBox* Page_rows::Combo(juce::ComboBox* Com::*member, const char* id, std::initializer_list<const char*> items,
                                 int value, std::function<void()> on_change) {
  juce::ComboBox* c = Combo(member, id, std::move(on_change));
  int item_id = 1;
  for (const char* item : items) c->addItem(item, item_id++);
  // Value 2 selects id 3, the third item; -1 gives id 0, which leaves the combo without a
  // selection.
  c->setSelectedId(value + 1, juce::sendNotificationAsync);
  return c;
}

juce::ComboBox* Page_rows::Combo(juce::ComboBox* Com::*member, const char* id, std::function<void()> on_change) {
  auto* c = Make<juce::ComboBox>(member, id);
  c->onChange = std::move(on_change);
  return c;
}

juce::TextButton* Page_rows::Button(juce::Button* Com::*member, const char* id, const char* text, int x, int y, int w,
                                    std::function<void()> on_click) {
  juce::TextButton* b = Make_button(member, id, text, x, y, w);
  b->onClick = std::move(on_click);
  return b;
}
