#include "gui/page_rows.h"

juce::Label* Page_rows::Label(const juce::String& text, int x, int y, int w) {
  labels.push_back(std::make_unique<juce::Label>(juce::String(), text));
  juce::Label* l = labels.back().get();
  addAndMakeVisible(l);
  return Put(l, x, y, w >= 0 ? w : 8 * text.length());
}

int Page_rows::Row(const char* text, int x, int y, juce::Component* control) {
  const int w = 8 * juce::String(text).length();
  Label(text, x, y, w);
  Put(control, x + w, y, 120);
  Label({}, x + w + 120, y, 12);
  return x + w + 120 + 12 + 24;
}

juce::ToggleButton* Page_rows::Toggle(juce::Button* Com::*member, const char* id, int x, int y, const char* name,
                                      bool on, const char* tooltip, std::function<void()> on_click) {
  Label({}, x, y, 0);
  auto* t = Make<juce::ToggleButton>(member, id);
  t->setToggleState(on, juce::dontSendNotification);
  if (tooltip) t->setTooltip(tooltip);
  t->onClick = std::move(on_click);
  Put(t, x, y, 30);
  Label(name, x + 30, y, 8 * juce::String(name).length() + 12);
  return t;
}

juce::Slider* Page_rows::Slider(juce::Slider* Com::*member, const char* id, double min, double max, double step,
                                double value, std::function<void()> on_change) {
  juce::Slider* s = Make_slider(member, id, min, max, step, min);
  s->onValueChange = std::move(on_change);
  s->setValue(value, juce::sendNotificationAsync);
  return s;
}

juce::ComboBox* Page_rows::Combo(juce::ComboBox* Com::*member, const char* id, std::initializer_list<const char*> items,
                                 int value, std::function<void()> on_change) {
  juce::ComboBox* c = Combo(member, id, std::move(on_change));
  int item_id = 1;
  for (const char* item : items) c->addItem(item, item_id++);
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
  Label({}, x, y, 0);
  auto* b = Make<juce::TextButton>(member, id, text);
  b->onClick = std::move(on_click);
  return Put(b, x, y, w);
}

void Page_rows::resized() {
  Page_base::resized();
  for (const auto& [c, bounds] : placed) c->setBounds(bounds);
}
