/*
 * Fills one tab page with nine child pages and hands End_tabs a callback that watches one of them.
 * The numbers in the captions are plain text, with 3 and 7 used twice, so they cannot serve as tab
 * indexes.
 */
#include "tuning/tuning.h"

#include "gui/pages/16_dev_temperaments.h"
#include "gui/pages/17_lattice.h"
#include "gui/pages/18_dev_chords.h"
#include "gui/pages/21_dev_display.h"
#include "gui/pages/29_monitor.h"
#include "gui/pages/30_sustain.h"
#include "gui/pages/31_dev_edit.h"
#include "gui/pages/32_effects.h"
#include "gui/pages/34_extra.h"
#include "gui/pages/35_print_record.h"

Page_QV_16::Page_QV_16(Com* p_com_) : Page_base(p_com_, 16, "Page_QV_16") {
  Make_tabs();
  Add_tab("1 Settings", new Page_QV_17(p_com));
  Add_tab("2 Chords", new Page_QV_18(p_com));
  Add_tab("3 Display settings", new Page_QV_21(p_com));
  Add_tab("3 Monitor", new Page_QV_29(p_com));
  Add_tab("4 Sustain", new Page_QV_30(p_com));
  Add_tab("5 Edit", new Page_QV_31(p_com));
  Add_tab("7 Effects", new Page_QV_32(p_com));
  Add_tab("7 Extra", new Page_QV_34(p_com));
  Add_tab("8 Print_Record", new Page_QV_35(p_com));
  // "5 Edit" needs a fixed temperament.
  End_tabs([this] {
    // The text must equal the Add_tab caption exactly, or the check is silently skipped.
    if (Current_tab() == "5 Edit" && p_com->tuning) p_com->tuning->af_Tab_Edit();
  });
  Trace_end();
}
