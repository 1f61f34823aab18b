// The range a load keeps each setting within is the range of the control that shows it: every slider,
// toggle and fixed combo of the panel that shows a state key spans exactly its row of the attribute table,
// so a loaded value is one the control can show, editor open or not. A slider takes its range from its
// key's row; a toggle's and a combo's range are their own, checked here against the row.
#include <climits>
#include <vector>

#include "panel_harness.h"
#include "state/state_attributes.h"

namespace {

using State_ranges = Panel_test;

TEST_F(State_ranges, EveryControlOfAStateKeySpansItsRowsRange) {
  int checked = 0;
  for (const State_attribute& row : State_attributes()) {
    const juce::String key(row.key);
    // A two-value slider is named after its lower key and shows both.
    juce::Component* control = Find_component(key);
    if (control == nullptr && key.endsWith("_max")) control = Find_component(key.dropLastCharacters(4) + "_min");
    if (control == nullptr) continue;
    SCOPED_TRACE(row.key);
    if (auto* slider = dynamic_cast<juce::Slider*>(control)) {
      EXPECT_DOUBLE_EQ(slider->getMinimum(), row.min);
      EXPECT_DOUBLE_EQ(slider->getMaximum(), row.max);
    } else if (dynamic_cast<juce::ToggleButton*>(control) != nullptr) {
      EXPECT_EQ(row.min, 0);
      EXPECT_EQ(row.max, 1);
    } else if (auto* combo = dynamic_cast<juce::ComboBox*>(control)) {
      EXPECT_EQ(row.min, 0);
      // The combos the hub fills from a list follow that list; a load keeps them from going below it.
      const bool from_a_list = row.max == double(INT_MAX);
      if (!from_a_list) EXPECT_EQ(row.max, combo->getNumItems() - 1);
    } else {
      continue;  // text fields, colour buttons, bars: any value shows
    }
    ++checked;
  }
  EXPECT_GE(checked, 150) << "the panel's controls of state keys";
}

void Collect_sliders(juce::Component* root, std::vector<juce::Slider*>& found) {
  if (auto* slider = dynamic_cast<juce::Slider*>(root)) found.push_back(slider);
  for (juce::Component* child : root->getChildren()) Collect_sliders(child, found);
}

// A slider's range is its key's row: a slider named after no key would span nothing, and a two-value one
// spans its lower key's row, which its upper key's row must equal.
TEST_F(State_ranges, EverySliderIsNamedAfterAKeyWhoseRowItSpans) {
  std::vector<juce::Slider*> sliders;
  for (Page_base* page : hub().page)
    if (page != nullptr) Collect_sliders(page, sliders);
  EXPECT_GE(sliders.size(), 60u) << "the panel's sliders";
  for (const juce::Slider* slider : sliders) {
    const juce::String id = slider->getComponentID();
    SCOPED_TRACE(id);
    const State_attribute* row = Find_state_attribute(id.toRawUTF8());
    ASSERT_NE(row, nullptr) << "a slider without a row of the attribute table";
    EXPECT_LT(row->min, row->max);
    EXPECT_DOUBLE_EQ(slider->getMinimum(), row->min);
    EXPECT_DOUBLE_EQ(slider->getMaximum(), row->max);
    if (!slider->isTwoValue()) continue;
    ASSERT_TRUE(id.endsWith("_min"));
    const State_attribute* upper = Find_state_attribute((id.dropLastCharacters(4) + "_max").toRawUTF8());
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->min, row->min);
    EXPECT_EQ(upper->max, row->max);
  }
}

}  // namespace
