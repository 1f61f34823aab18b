#pragma once
// Page_QV_0, the root page: the editor's whole area. A header row (help, the input channel and its
// colour, "Reset all notes", the displays' octave range), the places of the two displays with their
// show buttons, and the tab tree every page hangs from.
#include "gui/page_base.h"

class Page_QV_0 : public Page_base {
 public:
  explicit Page_QV_0(Com* p_com);
  void resized() override;

  // The root bar's tab titles, and the centres of their buttons in the editor, where a host clicks them.
  static constexpr const char* titles[4] = {"1 Temperaments", "2 Midi", "3 Audio", "8 For developpers"};
  static constexpr int tab_centres[4][2] = {{64, 485}, {159, 485}, {220, 485}, {320, 485}};

 private:
  void Channel_changed();
  void Octaves_changed();
  void Tab_changed();
};
