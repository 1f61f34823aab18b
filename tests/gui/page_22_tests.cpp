// Page 22, the pitch view's display settings, through the harness: its rows as a user sees them, the
// handlers that store only what differs, the values a saved state brings, and forest editing.
#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/set_from_data.h"
#include "panel_harness.h"
#include "processor/manager.h"

namespace {

using Page_22 = Panel_test;

// Text and tooltip exclude each other here: a row with a text is checked as a label, and a row
// without one as a control with a tooltip.
struct Row {
  const char* id;
  juce::Rectangle<int> bounds;
  const char* text;     // a caption's text; null for a control
  const char* tooltip;  // a control's tooltip; null for a label
};

// The order of the entries is itself tested, so a new row belongs where the page creates it.
// Places run on from left to right: the first slider starts at 108 and is 120 wide, its pad begins
// at 228 and is 12 wide, and after a gap of 24 the next caption stands at 264. A switch has its
// pad in front, with no width.
const Row rows[] = {
    {"Tunplot_width_forest_label", {12, 10, 96, 20}, "width_forest", nullptr},
    {"Tunplot_width_forest", {108, 10, 120, 20}, nullptr, "Width of vertical lines of the forest pics. 0: no forest"},
    {"Tunplot_width_forest_pad", {228, 10, 12, 20}, "", nullptr},
    {"Tunplot_C_forest_label", {264, 10, 104, 20}, "Forest color:", nullptr},
    {"Tunplot_C_forest", {368, 10, 30, 20}, nullptr, "Color of  peak and forest of tunplot"},
    {"Tunplot_edit_forest_pad", {434, 10, 0, 20}, "", nullptr},
    {"Tunplot_edit_forest", {434, 10, 30, 20}, nullptr,
     "1: allows to access to any note in the forest with tunplot or netplot, using the mouse. You can des/activate "
     "this mode using right clic mouse button."},
    {"Tunplot_edit_forest_label", {464, 10, 116, 20}, ": edit forest", nullptr},
    {"Tunplot_opt_label_frac_pad", {12, 40, 0, 20}, "", nullptr},
    {"Tunplot_opt_label_frac", {12, 40, 30, 20}, nullptr, "Put fraction labels on sticks"},
    {"Tunplot_opt_label_frac_label", {42, 40, 140, 20}, ":show fractions ", nullptr},
    {"Tunplot_opt_display_ch_in_pad", {12, 70, 0, 20}, "", nullptr},
    {"Tunplot_opt_display_ch_in", {12, 70, 30, 20}, nullptr, "Display ch_in number near the note"},
    {"Tunplot_opt_display_ch_in_label", {42, 70, 124, 20}, ":display_ch_in", nullptr},
    {"Tunplot_coef_label", {210, 70, 288, 20}, "coef contrast of dissonance (1-20) :", nullptr},
    {"Tunplot_coef", {498, 70, 120, 20}, nullptr, ""},
    {"Tunplot_coef_pad", {618, 70, 12, 20}, "", nullptr},
    {"Tunplot_width_equal_label", {12, 100, 88, 20}, "width_equal", nullptr},
    {"Tunplot_width_equal", {100, 100, 120, 20}, nullptr, "Width of vertical lines for the equal temperament"},
    {"Tunplot_width_equal_pad", {220, 100, 12, 20}, "", nullptr},
    {"Tunplot_width_temp_label", {256, 100, 80, 20}, "width_temp", nullptr},
    {"Tunplot_width_temp", {336, 100, 120, 20}, nullptr, "Width of vertical lines of the notes of the temperament"},
    {"Tunplot_width_temp_pad", {456, 100, 12, 20}, "", nullptr},
    {"Tunplot_width_interv_label", {12, 130, 120, 20}, "width_intervals", nullptr},
    {"Tunplot_width_interv", {132, 130, 120, 20}, nullptr, "Width of horizontal intervals for pitch research"},
    {"Tunplot_width_interv_pad", {252, 130, 12, 20}, "", nullptr},
    {"Tunplot_width_min_label", {288, 130, 72, 20}, "width_min", nullptr},
    {"Tunplot_width_min", {360, 130, 120, 20}, nullptr, "Width of vertical lines of the note of minimal dissonance"},
    {"Tunplot_width_min_pad", {480, 130, 12, 20}, "", nullptr},
    {"Tunplot_opt_show_mouse_pad", {516, 130, 0, 20}, "", nullptr},
    {"Tunplot_opt_show_mouse", {516, 130, 30, 20}, nullptr, "Show mouse selection"},
    {"Tunplot_opt_show_mouse_label", {546, 130, 132, 20}, ":opt_show_mouse", nullptr},
    {"Tunplot_opt_display_note_properties_pad", {722, 130, 0, 20}, "", nullptr},
    {"Tunplot_opt_display_note_properties", {722, 130, 30, 20}, nullptr,
     "1: print the property of the active note under the mouse"},
    {"Tunplot_opt_display_note_properties_label", {752, 130, 236, 20}, ":opt_display_note_properties", nullptr},
};

// Checks three things for each row: its parent, its place, and its position among the page's
// children.
TEST_F(Page_22, RowsStandInTheirOrderWithTheirTextsAndTooltips) {
  Page_base* page = hub().page[22];
  ASSERT_NE(page, nullptr);
  page->setBounds(0, 0, 1000, 300);  // a detached tab page gets its size when shown
  // Starts below the first possible child index, 0, so that the first row passes the same
  // comparison as the others.
  int last_index = -1;
  for (const Row& row : rows) {
    juce::Component* c = Find_component(row.id);
    ASSERT_NE(c, nullptr) << row.id;
    // The parent is checked first because the child index read below only has a meaning on this
    // page.
    EXPECT_EQ(c->getParentComponent(), page) << row.id;
    EXPECT_EQ(c->getBounds(), row.bounds) << row.id;
    const int index = page->getIndexOfChildComponent(c);
    // The index has to grow from row to row but need not grow by one, so the page may hold further
    // children in between.
    EXPECT_GT(index, last_index) << row.id << " made out of order";
    last_index = index;
    if (row.text) {
      auto* label = dynamic_cast<juce::Label*>(c);
      ASSERT_NE(label, nullptr) << row.id;
      EXPECT_EQ(label->getText(), row.text) << row.id;
    } else {
      // A row without a text must be able to carry a tooltip, so a label put in a control's place
      // by mistake would be caught by the wrong tooltip.
      auto* tip = dynamic_cast<juce::SettableTooltipClient*>(c);
      ASSERT_NE(tip, nullptr) << row.id;
      EXPECT_EQ(tip->getTooltip(), row.tooltip) << row.id;
    }
  }
  // The ranges matter beyond the look of the page: a stored value outside them is pulled to an end
  // when the slider is refreshed.
  EXPECT_EQ(Find<juce::Slider>("Tunplot_coef")->getMinimum(), 1);
  EXPECT_EQ(Find<juce::Slider>("Tunplot_coef")->getMaximum(), 20);
  EXPECT_EQ(Find<juce::Slider>("Tunplot_width_min")->getMaximum(), 16);
}

// Each slider is driven twice, first to a new value and then to the value it already holds. Only
// the first may raise the view's flag.
TEST_F(Page_22, HandlersStoreWhatDiffersAndThePointerSwitchesAskNoRedraw) {
  Tunplot& view = *p->tunplot;
  // The pointer to member lets one loop read a different field of the view for each slider.
  struct Case { const char* id; double value; int Tunplot::*field; };
  // These values have to differ from the ones the view starts with; otherwise the handler would
  // store nothing and the flag would stay 0.
  const Case sliders[] = {{"Tunplot_width_temp", 3, &Tunplot::width_temp},
                          {"Tunplot_width_equal", 0, &Tunplot::width_equal},
                          {"Tunplot_width_interv", 5, &Tunplot::width_interv},
                          {"Tunplot_width_min", 12, &Tunplot::width_min},
                          {"Tunplot_width_forest", 3, &Tunplot::width_forest}};
  for (const Case& k : sliders) {
    view.changed = 0;
    Move(k.id, k.value);
    EXPECT_EQ(view.*k.field, int(k.value)) << k.id;
    EXPECT_EQ(view.changed, 1) << k.id;
    // Cleared again so that the second half counts alone. Refreshing the slider and moving it to
    // the same value must both be silent.
    view.changed = 0;
    ASSERT_TRUE(Set_control(hub(), k.id));  // a refresh to the value it holds
    Move(k.id, k.value);
    // Deliver comes before the last check so that a change message still waiting would be counted
    // as well.
    Deliver();
    EXPECT_EQ(view.changed, 0) << k.id;
  }
  view.changed = 0;
  Click("Tunplot_opt_show_mouse");
  Click("Tunplot_opt_display_note_properties");
  EXPECT_EQ(view.opt_show_mouse, 0);
  EXPECT_EQ(view.opt_display_note_properties, 1);
  // Read after both clicks, so it covers the two pointer switches at once. The fraction switch
  // that follows raises the flag, which shows that a click on this page can do so.
  EXPECT_EQ(view.changed, 0);
  Click("Tunplot_opt_label_frac");
  EXPECT_EQ(view.opt_label_frac, 1);
  EXPECT_EQ(view.changed, 1);
}

// A value the slider cannot show must not live on behind it. The refresh moves the slider to the
// nearest value it can take, and its handler writes that value back to the view.
TEST_F(Page_22, ValuesOutsideTheSlidersAreShownClampedAndStoredAsShown) {
  Tunplot& view = *p->tunplot;
  struct Case { const char* id; double saved, shown; };
  // The first value lies past the end of its slider, so 12 becomes 8. The second lies inside the
  // range of 1 to 20 but between two whole steps, so 7.4 becomes 7.
  const Case cases[] = {{"Tunplot_width_temp", 12, 8}, {"Tunplot_coef", 7.4, 7}};
  for (const Case& k : cases) {
    // The two fields differ in type, one double and one int, so a single pointer to member cannot
    // serve both and the id picks the field.
    if (std::string(k.id) == "Tunplot_coef")
      view.coef = k.saved;
    else
      view.width_temp = int(k.saved);
    view.changed = 0;
    ASSERT_TRUE(Set_control(hub(), k.id));  // as the state load does for each key it read
    Deliver();
    EXPECT_EQ(Find<juce::Slider>(k.id)->getValue(), k.shown) << k.id;
    EXPECT_EQ(std::string(k.id) == "Tunplot_coef" ? view.coef : double(view.width_temp), k.shown) << k.id;
    // The flag is up because the value written back differs from the saved one; a saved value that
    // the slider could show would leave it at 0.
    EXPECT_EQ(view.changed, 1) << k.id;
  }
}

// Turning forest editing on makes the forest at least 2 wide and turning it off sets the width to
// 1, whatever it was before. Starting from 3, the width stays 3 and then drops to 1.
TEST_F(Page_22, EditForestMovesTheWidthSliderAndTheLatticeViewsForest) {
  Tunplot& view = *p->tunplot;
  struct Case { int before, on; };
  for (const Case k : {Case{0, 2}, Case{1, 2}, Case{3, 3}}) {
    view.width_forest = k.before;
    // The width was written straight into the view, so the slider is refreshed to begin from the
    // same number.
    Set_control(hub(), "Tunplot_width_forest");
    Deliver();
    // The staff is switched on and the lattice forest off beforehand, so that the click has to
    // reverse both and neither check can pass on a starting value.
    view.opt_staff = 1;
    p->netplot->opt_forest = 0;
    Click("Tunplot_edit_forest");
    EXPECT_EQ(view.edit_forest, 1);
    EXPECT_EQ(view.width_forest, k.on) << k.before;
    EXPECT_EQ(Find<juce::Slider>("Tunplot_width_forest")->getValue(), k.on) << k.before;
    EXPECT_EQ(view.opt_staff, 0);
    EXPECT_EQ(p->netplot->opt_forest, 1);
    // The second click does not restore the earlier width. It gives 1 in all three cases and hides
    // the lattice view's forest again.
    Click("Tunplot_edit_forest");
    EXPECT_EQ(view.edit_forest, 0);
    EXPECT_EQ(view.width_forest, 1);
    EXPECT_EQ(Find<juce::Slider>("Tunplot_width_forest")->getValue(), 1);
    EXPECT_EQ(p->netplot->opt_forest, 0);
  }
}

TEST_F(Page_22, Picture) {
  // The developer pages sit behind the access code, so the code and the password are given the
  // same text before their tab is asked for.
  p->tuning->access_code = "abc";
  p->manager->password = "abc";
  Show_tabs({"8 For developpers"});
  // "3 Display settings" is also a title of the temperament bar: this one is the developer tree's.
  hub().page[15]->tabs->setCurrentTabIndex(0);
  // Tabs are nested, so each holder is set in turn from the outside inwards. This one is looked up
  // by title within its own holder, which keeps it apart from the tab of the same name elsewhere.
  hub().page[16]->tabs->setCurrentTabIndex(hub().page[16]->tabs->getTabNames().indexOf("3 Display settings"));
  hub().page[21]->tabs->setCurrentTabIndex(0);
  Deliver();
  // A tabbed component takes in only the content of its current tab as a child, so having a parent
  // shows that the whole chain of tabs led here.
  EXPECT_NE(hub().page[22]->getParentComponent(), nullptr) << "the tab shows the page";
  Picture("page_22");
}

}  // namespace
