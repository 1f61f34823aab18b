/*
 * Builds and tears down what a page of the panel holds, and keeps its layout. Controls are created
 * through the Make functions, which hand ownership to the page while the hub keeps plain pointers,
 * and At records their bounds. Each resize replays those bounds, fits the tabs, then decides
 * whether scrolling is needed. Sub-tabs need Make_tabs first, Add_tab next and End_tabs last. The
 * free functions at the end compare and convert slider and combo values for handlers.
 */
#include "gui/page_base.h"

#include <cmath>
#include <iostream>

#include "state/state_attributes.h"

Page_base::Page_base(Com* p_com_, int number_, const char* name_) : p_com(p_com_), number(number_), name(name_) {
  if (p_com->verbose > 0) std::cout << name << "()" << std::endl;
  if (number >= 0 && number < Com::N_pages) p_com->page[std::size_t(number)] = this;
}

Page_base::~Page_base() {
  tab_change.reset();  // stops listening before its bar goes
  tabs.reset();
  // The hub pointer is nulled before its control is deleted, so the hub never holds a dangling
  // one. Labels made without a member have no forget function.
  for (Made& m : owned) {
    if (m.forget) m.forget(*p_com);
    m.control.reset();
  }
  // The slot is cleared only while it still points here, so a page registered later under the same
  // number keeps its entry.
  if (number >= 0 && number < Com::N_pages && p_com->page[std::size_t(number)] == this)
    p_com->page[std::size_t(number)] = nullptr;
}

void Page_base::Trace_end() const {
  if (p_com->verbose > 0) std::cout << "end of " << name << "()" << std::endl;
}

juce::Range<double> Page_base::Key_range(const char* id) {
  const State_attribute* row = Find_state_attribute(id);
  return row ? juce::Range<double>(row->min, row->max) : juce::Range<double>();
}

juce::Slider* Page_base::Make_slider(juce::Slider* Com::*member, const char* id, double step, double value,
                                     juce::Slider::SliderStyle style) {
  // The style goes in at construction because Make_range relies on a two-value slider before it
  // sets both thumbs.
  auto* s = Make<juce::Slider>(member, id, style, juce::Slider::TextBoxRight);
  s->setTextBoxStyle(juce::Slider::TextBoxRight, true, 50, 20);
  const juce::Range<double> range = Key_range(id);
  s->setRange(range.getStart(), range.getEnd(), step);
  s->setValue(value, juce::dontSendNotification);
  return s;
}

juce::Slider* Page_base::Make_range(juce::Slider* Com::*member, const char* id, double step, double lower,
                                    double upper) {
  // The range's start only fills the value Make_slider asks for; the two thumbs are set next,
  // without running a handler.
  auto* s = Make_slider(member, id, step, Key_range(id).getStart(), juce::Slider::TwoValueHorizontal);
  s->setMinAndMaxValues(lower, upper, juce::dontSendNotification);
  Install_range_text(s);
  return s;
}

juce::TabbedComponent* Page_base::Make_tabs() {
  tab_change.reset();  // a handler never outlives the bar it listens to
  tabs = std::make_unique<juce::TabbedComponent>(juce::TabbedButtonBar::TabsAtTop);
  tab_colour = findColour(juce::ResizableWindow::backgroundColourId);
  return tabs.get();
}

// The final true makes the tab component delete the page. Make_tabs must have run, since tabs is
// not checked here.
void Page_base::Add_tab(const char* title, Page_base* page) { tabs->addTab(title, tab_colour, page, true); }

void Page_base::End_tabs(std::function<void()> on_change) {
  tabs->setLookAndFeel(&tab_look);
  addAndMakeVisible(tabs.get());
  if (on_change) {
    tab_change = std::make_unique<ChangeLambda>(&tabs->getTabbedButtonBar());
    tab_change->fn = std::move(on_change);
  }
}

juce::String Page_base::Current_tab() const { return tabs ? tabs->getCurrentTabName() : juce::String(); }

juce::Label* Page_base::Make_label(const char* id, const juce::String& text) {
  auto label = std::make_unique<juce::Label>(id, text);
  juce::Label* raw = label.get();
  raw->setComponentID(id);
  Holder().addAndMakeVisible(raw);
  owned.push_back({std::move(label), nullptr});
  return raw;
}

juce::Label* Page_base::Make_label(juce::Label* Com::*member, const char* id, const juce::String& text) {
  // The id appears twice: Make uses the first as component ID, and the second becomes the label's
  // own name.
  return Make<juce::Label>(member, id, juce::String(id), text);
}

juce::String Page_base::Pad_id(const juce::String& id) {
  // "_button" has 7 characters: "Reset_all_notes_button" gives "Reset_all_notes_pad", while
  // "Tuning_hold" gives "Tuning_hold_pad".
  return (id.endsWith("_button") ? id.dropLastCharacters(7) : id) + "_pad";
}

juce::ToggleButton* Page_base::Make_toggle(juce::Button* Com::*member, const char* id, int x, int y,
                                           const char* caption, int caption_width) {
  At(Make_label(Pad_id(id).toRawUTF8()), x, y, 0, row_height);
  juce::ToggleButton* toggle = At(Make<juce::ToggleButton>(member, id), x, y, 30, row_height);
  At(Make_label((juce::String(id) + "_label").toRawUTF8(), caption), x + 30, y, caption_width, row_height);
  return toggle;
}

void Page_base::resized() {
  for (const auto& [control, at] : bounds) control->setBounds(at);
  // With the default tab_bounds, a page 1024 x 320 gives its tabs y 10 and height 310 instead of
  // 780.
  if (tabs) tabs->setBounds(tab_bounds.getIntersection(getLocalBounds()));  // so the pages in it get what shows
  Fit_scroll();
}

void Page_base::Fit_scroll() {
  constexpr int margin = 10;  // below the last row, as above the first
  int bottom = 0;
  for (const auto& [control, at] : bounds) bottom = juce::jmax(bottom, at.getBottom());
  if (!scroll) {
    // A page not yet laid out has height 0, and every control would seem to overflow it. Pages
    // with tabs leave scrolling to the pages inside.
    if (tabs || getHeight() <= 0 || bottom <= getHeight()) return;
    scroll = std::make_unique<juce::Viewport>();
    scroll->setScrollBarsShown(true, false);
    scroll->setViewedComponent(new juce::Component, true);
    const juce::Array<juce::Component*> controls = getChildren();  // a copy: each move changes the list
    // addChildComponent takes the control from the page and leaves its visibility alone, so a
    // hidden control stays hidden. The view joins the page after this loop, or it would be moved
    // into its own content.
    for (juce::Component* c : controls) scroll->getViewedComponent()->addChildComponent(c);
    addAndMakeVisible(scroll.get());
  }
  scroll->setBounds(getLocalBounds());
  // With the lowest control ending at 300, the content is 310 high. The view is kept once made,
  // even if the page grows enough to show everything.
  scroll->getViewedComponent()->setSize(scroll->getMaximumVisibleWidth(), bottom + margin);
}

bool Slider_shows(const juce::Slider& slider, double value) {
  const double step = slider.getInterval();
  const double d = std::abs(slider.getValue() - value);
  // A step of 0.01 tolerates 1e-8, which absorbs rounding but still tells a value off the grid
  // from its snapped neighbour.
  return step > 0 ? d <= step * 1e-6 : d == 0.0;
}

void Show_value(juce::Slider* slider, double value) {
  if (slider && !Slider_shows(*slider, value)) slider->setValue(value, juce::sendNotificationAsync);
}

bool Combo_choice(const juce::ComboBox& combo, int& choice) {
  const int id = combo.getSelectedId();
  // Id 0 is the framework's mark for no selection, so items count from 1: id 3 gives choice 2. On
  // false, choice is left untouched.
  if (id == 0) return false;
  choice = id - 1;
  return true;
}
