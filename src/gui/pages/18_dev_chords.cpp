/*
 * Hosts the chord pages in two tabs, constructing both children itself between Make_tabs and
 * End_tabs.
 */
#include "gui/pages/18_dev_chords.h"

#include "gui/pages/19_dev_save_load.h"
#include "gui/pages/20_dev_change_chord.h"

Page_QV_18::Page_QV_18(Com* p_com_) : Page_base(p_com_, 18, "Page_QV_18") {
  Make_tabs();
  Add_tab("1 Save/Load", new Page_QV_19(p_com));
  Add_tab("2 Change chord", new Page_QV_20(p_com));
  End_tabs();
  Trace_end();
}
