// The range a load keeps each setting within is the range of the control that shows it: every slider,
// toggle and fixed combo of the panel that shows a state key spans exactly its row of the attribute table,
// so a loaded value is one the control can show, editor open or not.
#include <climits>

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

}  // namespace
