// The tab tree of the root page, in each edition: every bar's titles in order with its first tab current,
// every page registered once at its number, and the constructors' trace pairs nested as the tree.
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gui/pages/00_root.h"
#include "panel_harness.h"
#include "processor/manager.h"
#include "tuning/tuning.h"

namespace {

using Tree = Panel_test;

struct Bar {
  int holder;
  std::vector<std::pair<const char*, int>> tabs;  // title, page
};

// Titles exactly as the musician reads them, gaps and repeats included.
const std::vector<Bar> tree = {
    {0, {{"1 Temperaments", 1}, {"2 Midi", 9}, {"3 Audio", 13}, {"8 For developpers", 15}}},
    {1, {{"1 Settings", 2}, {"2 Chords", 3}, {"3 Display settings", 6}, {"5 Edit", 8}}},
    {3, {{"1 Save/Load", 4}, {"2 Change chord", 5}}},
    {6, {{"1 Tunplot", 7}}},
    {9, {{"2 Midi out", 10}}},
    {10, {{"1 External Synth", 11}, {"1 External Synthe", 12}}},
    {13, {{"2 Audio out", 14}}},
    {15,
     {{"1 Temperaments", 16},
      {"2 Midi", 36},
      {"3 Audio", 42},
      {"4 Markov automate", 47},
      {"5 Network", 48},
      {"9 Verbose", 49},
      {"9 VerboseMM", 50}}},
    {16,
     {{"1 Settings", 17},
      {"2 Chords", 18},
      {"3 Display settings", 21},
      {"3 Monitor", 29},
      {"4 Sustain", 30},
      {"5 Edit", 31},
      {"7 Effects", 32},
      {"7 Extra", 34},
      {"8 Print_Record", 35}}},
    {18, {{"1 Save/Load", 19}, {"2 Change chord", 20}}},
    {21, {{"1 Tunplot", 22}, {"2 Netplot", 23}}},
    {23, {{"1 Display", 24}, {"2 Dynamics", 25}, {"3 Window", 26}, {"3 Window2", 27}, {"4 Colors", 28}}},
    {32, {{"3 Pitch adjust", 33}}},
    {36, {{"2 Midi in", 37}, {"2 Midi out", 38}}},
    {38, {{"1 External Synthe", 39}, {"2 EWI USB", 40}, {"2 Settings", 41}}},
    {42, {{"1 Audio in", 43}, {"2 Audio out", 46}}},
    {43, {{"2 Pitch detection", 44}, {"3 Slide flute", 45}}},
};

// The page each page hangs from, by the table.
std::map<int, int> Parents() {
  std::map<int, int> parent;
  for (const Bar& bar : tree)
    for (const auto& [title, page] : bar.tabs) parent[page] = bar.holder;
  return parent;
}

TEST_F(Tree, EveryBarHasItsTitlesInOrderWithTheFirstCurrentAndEachTabOwnsItsPage) {
  const Com& c = hub();
  int holders = 0;
  for (const Bar& bar : tree) {
    SCOPED_TRACE(bar.holder);
    const Page_base* holder = c.page[std::size_t(bar.holder)];
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->tabs, nullptr);
    ++holders;
    juce::StringArray expected;
    for (const auto& [title, page] : bar.tabs) expected.add(title);
    EXPECT_EQ(holder->tabs->getTabNames(), expected);
    EXPECT_EQ(holder->tabs->getCurrentTabIndex(), 0);
    EXPECT_TRUE(holder->tabs->isVisible());
    EXPECT_EQ(&holder->tabs->getLookAndFeel(), &holder->tab_look);
    for (int i = 0; i < int(bar.tabs.size()); ++i) {
      EXPECT_EQ(holder->tabs->getTabContentComponent(i), c.page[std::size_t(bar.tabs[std::size_t(i)].second)]);
      EXPECT_EQ(holder->tabs->getTabBackgroundColour(i), holder->tab_colour);
    }
  }
  // No page holds tabs the table does not list.
  int with_tabs = 0;
  for (const Page_base* page : c.page)
    if (page && page->tabs) ++with_tabs;
  EXPECT_EQ(with_tabs, holders);
}

TEST_F(Tree, EveryPageIsRegisteredOnceAtItsNumberAndHolderTabsTakeTheirBounds) {
  const Com& c = hub();
  for (int n = 0; n < Com::N_pages; ++n) {
    SCOPED_TRACE(n);
    const Page_base* page = c.page[std::size_t(n)];
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->number, n);
    EXPECT_EQ(page->name, "Page_QV_" + std::to_string(n));
    for (int m = 0; m < n; ++m) EXPECT_NE(c.page[std::size_t(m)], page);
  }
  EXPECT_EQ(c.page[0]->tabs->getBounds(), juce::Rectangle<int>(0, 470, 1024, 320));
  for (const Bar& bar : tree) {
    if (bar.holder == 0) continue;
    Page_base* holder = hub().page[std::size_t(bar.holder)];
    holder->setSize(1024, 790);  // a hidden tab's page is laid out when its tab shows it
    const juce::Rectangle<int> expected = bar.holder == 23 ? juce::Rectangle<int>(0, 40, 1024, 750)
                                                           : juce::Rectangle<int>(0, 10, 1024, 780);
    EXPECT_EQ(holder->tabs->getBounds(), expected) << bar.holder;
  }
}

TEST_F(Tree, WithTracesOnEachConstructorPrintsItsPairNestedAsTheTree) {
  const auto editors_pages = hub().page;
  hub().verbose = 1;
  std::ostringstream out;
  std::streambuf* previous = std::cout.rdbuf(out.rdbuf());
  auto* second = new Page_QV_0(&hub());
  std::cout.rdbuf(previous);
  hub().verbose = 0;
  delete second;
  for (const Page_base* page : hub().page) EXPECT_EQ(page, nullptr) << "each page leaves the table with its tree";
  hub().page = editors_pages;  // the editor's own tree, deleted with it

  const std::map<int, int> parent = Parents();
  std::vector<int> open;
  std::map<int, int> started;
  std::istringstream lines(out.str());
  std::string line;
  while (std::getline(lines, line)) {
    int n = -1;
    if (std::sscanf(line.c_str(), "end of Page_QV_%d()", &n) == 1) {
      ASSERT_FALSE(open.empty()) << line;
      EXPECT_EQ(open.back(), n) << "pairs nest";
      open.pop_back();
    } else if (std::sscanf(line.c_str(), "Page_QV_%d()", &n) == 1) {
      ++started[n];
      if (n == 0) {
        EXPECT_TRUE(open.empty());
      } else {
        ASSERT_FALSE(open.empty()) << line;
        EXPECT_EQ(open.back(), parent.at(n)) << "page " << n << " is built inside its holder";
      }
      open.push_back(n);
    }
  }
  EXPECT_TRUE(open.empty());
  EXPECT_EQ(int(started.size()), Com::N_pages);
  for (const auto& [n, count] : started) EXPECT_EQ(count, 1) << n;
  Reopen();
  EXPECT_NE(hub().page[50], nullptr);
  const juce::Component* reset = hub().Reset_all_notes_button;
  EXPECT_TRUE(reset->getBounds().contains(reset_all_notes_centre[0], reset_all_notes_centre[1]));
}

}  // namespace

namespace {

// Every tab of the tree opens: the code entered and a fixed temperament chosen (for "5 Edit").
void Open_every_tab(Tree& t) {
  t.p->tuning->access_code = "abc";
  t.p->manager->password = "abc";
  t.Deliver();                   // the opening's own refresh first: it would show the temperament of before
  t.p->tuning->temperament = 1;
  t.hub().Met_a_jour_Tuning_temperament();
  t.Deliver();
}

// Each page of the tree with the holders' tab indices that show it, from the root down.
std::map<int, std::vector<std::pair<int, int>>> Paths() {
  std::map<int, std::pair<int, int>> place;  // page -> holder, index
  for (const Bar& bar : tree)
    for (int i = 0; i < int(bar.tabs.size()); ++i) place[bar.tabs[std::size_t(i)].second] = {bar.holder, i};
  std::map<int, std::vector<std::pair<int, int>>> paths;
  for (const auto& [page, at] : place)
    for (int n = page; n != 0; n = place.at(n).first) paths[page].insert(paths[page].begin(), place.at(n));
  paths[0];
  return paths;
}

void Show_path(Tree& t, int page, const std::vector<std::pair<int, int>>& path) {
  for (const auto& [holder, index] : path) {
    t.hub().page[std::size_t(holder)]->tabs->setCurrentTabIndex(index);
    t.Deliver();
  }
  for (const auto& [holder, index] : path)
    EXPECT_EQ(t.hub().page[std::size_t(holder)]->tabs->getCurrentTabIndex(), index) << page << " in " << holder;
  const Page_base* shown = t.hub().page[std::size_t(page)];
  EXPECT_TRUE(t.editor->isParentOf(shown) && shown->isVisible() && shown->getWidth() > 0) << page;
}

// Each tab of the tree shown through its holders, pictured.
TEST_F(Tree, EveryTabIsPictured) {
  Open_every_tab(*this);
  for (const auto& [page, path] : Paths()) {
    if (page == 0) continue;
    Show_path(*this, page, path);
    Picture(juce::String::formatted("tab_%02d", page));
  }
  EXPECT_TRUE(Alert_recorder::shown().empty());
}

// What of the editor a page shows: its bounds clipped by every holder's, in editor coordinates.
juce::Rectangle<int> Shown_area(const juce::Component& editor, const juce::Component& page) {
  juce::Rectangle<int> shown = editor.getLocalBounds();
  for (const juce::Component* c = &page; c && c != &editor; c = c->getParentComponent())
    shown = shown.getIntersection(editor.getLocalArea(c, c->getLocalBounds()));
  return shown;
}

// Whether `inner` lies in `outer`; a spacer of no width or height counts by its edges.
bool Lies_in(juce::Rectangle<int> inner, juce::Rectangle<int> outer) {
  return inner.getX() >= outer.getX() && inner.getY() >= outer.getY() && inner.getRight() <= outer.getRight() &&
         inner.getBottom() <= outer.getBottom();
}

// At the editor's own size, every visible control of every page lies in what the page shows, or in its
// scrolling view's content: scrolled to that control, the view shows all of it.
TEST_F(Tree, EveryVisibleControlOfEveryPageCanBeSeen) {
  ASSERT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 1024, 790));
  Open_every_tab(*this);
  int checked = 0, scrolled_pages = 0;
  for (const auto& [number, path] : Paths()) {
    Show_path(*this, number, path);
    Page_base& page = *hub().page[std::size_t(number)];
    const juce::Rectangle<int> shown = Shown_area(*editor, page);
    SCOPED_TRACE(juce::String::formatted("page %d, shown ", number) + shown.toString());
    juce::Viewport* scroll = page.Scroll();
    if (scroll) {
      ++scrolled_pages;
      EXPECT_TRUE(Lies_in(editor->getLocalArea(scroll, scroll->getLocalBounds()), shown)) << "the view shows whole";
    }
    auto check = [&](juce::Component* control, juce::Component* holder) {
      if (!control->isVisible() || control == page.tabs.get() || control == scroll) return;
      ++checked;
      if (holder == &page) {
        EXPECT_TRUE(Lies_in(editor->getLocalArea(holder, control->getBounds()), shown))
            << control->getComponentID() << " at " << control->getBounds().toString();
        return;
      }
      const int view_height = scroll->getMaximumVisibleHeight();
      scroll->setViewPosition(0, juce::jmax(0, control->getBottom() - view_height));
      const juce::Rectangle<int> view =
          editor->getLocalArea(scroll, juce::Rectangle<int>(scroll->getMaximumVisibleWidth(), view_height));
      EXPECT_TRUE(Lies_in(editor->getLocalArea(holder, control->getBounds()), view.getIntersection(shown)))
          << control->getComponentID() << " at " << control->getBounds().toString() << " in the scrolled view";
    };
    for (juce::Component* control : page.getChildren()) check(control, &page);
    if (scroll)
      for (juce::Component* control : scroll->getViewedComponent()->getChildren())
        check(control, scroll->getViewedComponent());
    if (scroll) {
      scroll->setViewPosition(0, scroll->getViewedComponent()->getHeight());
      Picture(juce::String::formatted("tab_%02d_scrolled", number));
      scroll->setViewPosition(0, 0);
    }
  }
  EXPECT_GT(checked, 600);
  std::cout << checked << " controls checked, " << scrolled_pages << " pages scroll" << std::endl;
  EXPECT_TRUE(Alert_recorder::shown().empty());
}

TEST_F(Tree, TheRootTabsStandWhereAHostClicksThem) {
  juce::TabbedButtonBar& bar = hub().page[0]->tabs->getTabbedButtonBar();
  for (int i = 0; i < 4; ++i) {
    const juce::Rectangle<int> button = editor->getLocalArea(bar.getTabButton(i), bar.getTabButton(i)->getLocalBounds());
    EXPECT_TRUE(button.contains(root_tab_centres[i][0], root_tab_centres[i][1])) << i;
    EXPECT_EQ(bar.getTabButton(i)->getButtonText(), root_tab_titles[i]);
  }
  const juce::Component* reset = hub().Reset_all_notes_button;
  EXPECT_TRUE(reset->getBounds().contains(reset_all_notes_centre[0], reset_all_notes_centre[1]));
  // The road to the password field, and the pitch view.
  juce::TabbedButtonBar& temperaments = hub().page[1]->tabs->getTabbedButtonBar();
  juce::TabBarButton* display = temperaments.getTabButton(2);
  EXPECT_EQ(display->getButtonText(), "3 Display settings");
  EXPECT_TRUE(editor->getLocalArea(display, display->getLocalBounds())
                  .contains(display_settings_tab_centre[0], display_settings_tab_centre[1]))
      << editor->getLocalArea(display, display->getLocalBounds()).toString();
  Show_tab(1, "3 Display settings");
  const juce::Component* code = hub().Manager_password;
  EXPECT_TRUE(editor->getLocalArea(code, code->getLocalBounds()).contains(password_field_centre[0], password_field_centre[1]))
      << editor->getLocalArea(code, code->getLocalBounds()).toString();
  EXPECT_TRUE(hub().Tunplot_Dessin->getBounds().reduced(20).contains(pitch_view_point[0], pitch_view_point[1]));
}

}  // namespace
