/*
 * Groups two chord pages as tabs, built depth first, with no handler for tab changes.
 */
#include "gui/pages/03_chords.h"

#include "gui/pages/04_save_load.h"
#include "gui/pages/05_change_chord.h"

Page_QV_3::Page_QV_3(Com* p_com_) : Page_base(p_com_, 3, "Page_QV_3") {
  Make_tabs();
  Add_tab("1 Save/Load", new Page_QV_4(p_com));
  Add_tab("2 Change chord", new Page_QV_5(p_com));
  End_tabs();
  Trace_end();
}
