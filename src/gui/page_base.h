#pragma once
// What every page of the control panel shares: it registers itself in the hub's page table, prints its
// trace pair, holds its look and feel (and, with sub-tabs, its tab component and that bar's listener),
// and makes each of its controls into the hub member named after it, with the member's name as the
// control's component ID. Its destructor deletes the controls in the order they were made and nulls
// their hub members. A page paints nothing: each control takes fixed bounds through At, which each layout
// of the page sets again, and its captions and spacers are labels made by Make_label. A page without tabs
// whose controls reach below the height its holders leave it shows them in a vertical scrolling view, at the
// same bounds in the view's content.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/com.h"
#include "gui/widgets.h"

class Page_base : public juce::Component {
 public:
  // Prints "<name>()" when the hub's verbose is above 0; the page's constructor ends with Trace_end().
  Page_base(Com* p_com, int number, const char* name);
  ~Page_base() override;
  void Trace_end() const;

  static constexpr int row_height = 20;  // the height of every row's controls

  // Makes a control of type T (built with `args`) into the hub member `member`, named `id`, as a visible
  // child of the page.
  template <class T, class M, class... Args>
  T* Make(M* Com::*member, const char* id, Args&&... args) {
    return Make_into<T>(p_com->*member, id, std::forward<Args>(args)...);
  }
  // The same into a slot of the hub that is not a member of its own (an element of a member array).
  template <class T, class M, class... Args>
  T* Make_into(M*& slot, const char* id, Args&&... args) {
    auto control = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = control.get();
    raw->setComponentID(id);
    Holder().addAndMakeVisible(raw);
    slot = raw;
    M** where = &slot;
    owned.push_back({std::move(control), [where](Com&) { *where = nullptr; }});
    return raw;
  }
  // A caption, or with no text an empty spacer, that only the page holds; `id` names it as its row does
  // (the control's id with "_label" for a caption, with "_pad" for a spacer).
  juce::Label* Make_label(const char* id, const juce::String& text = {});
  // The same into the hub member `member`.
  juce::Label* Make_label(juce::Label* Com::*member, const char* id, const juce::String& text = {});
  // The pages' two rows of a toggle and of a button, each behind its empty spacer of width 0 (named as the
  // control with "_pad" for "_button" or appended): a toggle 30 wide with its caption (named `id` + "_label")
  // at its right, a text button `width` wide.
  juce::ToggleButton* Make_toggle(juce::Button* Com::*member, const char* id, int x, int y, const char* caption,
                                  int caption_width);
  template <class M>
  juce::TextButton* Make_button(M* Com::*member, const char* id, const char* text, int x, int y, int width) {
    At(Make_label(Pad_id(id).toRawUTF8()), x, y, 0, row_height);
    return At(Make<juce::TextButton>(member, id, text), x, y, width, row_height);
  }
  // Gives a control its fixed bounds, set again by each layout of the page.
  template <class T>
  T* At(T* control, juce::Rectangle<int> at) {
    bounds.push_back({control, at});
    control->setBounds(at);
    return control;
  }
  template <class T>
  T* At(T* control, int x, int y, int width, int height) {
    return At(control, {x, y, width, height});
  }
  // A control that no hub member names (a button of a hub array, say), owned by the page like the others.
  template <class T, class... Args>
  T* Make_own(const char* id, Args&&... args) {
    auto control = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = control.get();
    raw->setComponentID(id);
    Holder().addAndMakeVisible(raw);
    owned.push_back({std::move(control), nullptr});
    return raw;
  }
  // A linear slider of the state key `id` with its read-only 50 x 20 text box at the right. Its range is the
  // key's row of the attribute table, the range a load keeps the value within; it is set before the value,
  // so a value outside the default 0..10 is not clipped on the way.
  juce::Slider* Make_slider(juce::Slider* Com::*member, const char* id, double step, double value,
                            juce::Slider::SliderStyle style = juce::Slider::LinearHorizontal);
  // A two-value slider (lower and upper thumb) with the "lower | upper" text box, named after its lower key.
  juce::Slider* Make_range(juce::Slider* Com::*member, const char* id, double step, double lower, double upper);
  // The range of the state key `id`: its row's; empty for a key without a row, which the panel test reports.
  static juce::Range<double> Key_range(const char* id);
  // The page's sub-tabs, at the top, built depth first: Make_tabs reads the page's window colour once,
  // Add_tab gives each page (owned by the tab component, which detaches the pages not shown) that colour,
  // End_tabs then draws the bar with the page's look, shows it and, when given, runs `on_change` on each
  // change of the bar.
  juce::TabbedComponent* Make_tabs();
  void Add_tab(const char* title, Page_base* page);
  void End_tabs(std::function<void()> on_change = nullptr);
  // The title of the bar's current tab; empty without tabs or a current tab.
  juce::String Current_tab() const;

  void paint(juce::Graphics&) override {}
  // The controls at their bounds, a holder's tabs at tab_bounds (within the page), the scrolling view over
  // the page when the controls need it.
  void resized() override;
  // The scrolling view of the page's controls; null while they fit.
  juce::Viewport* Scroll() const { return scroll.get(); }

  Com* p_com;
  const int number;
  const std::string name;
  CustomTabLookAndFeel tab_look;
  std::unique_ptr<juce::TabbedComponent> tabs;
  std::unique_ptr<ChangeLambda> tab_change;
  juce::Colour tab_colour;
  juce::Rectangle<int> tab_bounds{0, 10, 1024, 780};  // by default the page below a 10-pixel margin

 private:
  static juce::String Pad_id(const juce::String& id);
  // Where the controls live: the scrolling view's content once the page has one, the page before.
  juce::Component& Holder() { return scroll ? *scroll->getViewedComponent() : *this; }
  void Fit_scroll();
  struct Made {
    std::unique_ptr<juce::Component> control;
    std::function<void(Com&)> forget;  // nulls the hub member
  };
  std::vector<Made> owned;
  std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> bounds;
  std::unique_ptr<juce::Viewport> scroll;
};

// Whether a slider already shows `value`: within a millionth of its step (the framework snaps 0.1 on a
// 0.01 step to 0.09999999999999999), exactly when it has no step.
bool Slider_shows(const juce::Slider& slider, double value);
// Sets a slider that exists to `value` when it does not show it, notifying asynchronously (so an unchanged
// slider runs no handler).
void Show_value(juce::Slider* slider, double value);
// The value a page handler stores from a combo (selected id - 1), or false when the combo has no selection:
// no item for the value, or an empty list.
bool Combo_choice(const juce::ComboBox& combo, int& choice);
