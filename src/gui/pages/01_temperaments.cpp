/*
 * Assembles four temperament pages as tabs, each built completely before it is added, and tells
 * the tuning when the edit tab opens.
 */
#include "tuning/tuning.h"

#include "gui/pages/01_temperaments.h"
#include "gui/pages/02_settings.h"
#include "gui/pages/03_chords.h"
#include "gui/pages/06_display_settings.h"
#include "gui/pages/08_edit.h"

Page_QV_1::Page_QV_1(Com* p_com_) : Page_base(p_com_, 1, "Page_QV_1") {
  Make_tabs();
  Add_tab("1 Settings", new Page_QV_2(p_com));
  Add_tab("2 Chords", new Page_QV_3(p_com));
  Add_tab("3 Display settings", new Page_QV_6(p_com));
  Add_tab("5 Edit", new Page_QV_8(p_com));
  // "5 Edit" needs a fixed temperament.
  End_tabs([this] {
    // The comparison must match the title given to Add_tab exactly.
    if (Current_tab() == "5 Edit" && p_com->tuning) p_com->tuning->af_Tab_Edit();
  });
  Trace_end();
}
