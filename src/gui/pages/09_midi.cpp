/*
 * Builds a tab page with a single tab, which holds further tabs itself.
 */
#include "gui/pages/09_midi.h"

#include "gui/pages/10_midi_out.h"

Page_QV_9::Page_QV_9(Com* p_com_) : Page_base(p_com_, 9, "Page_QV_9") {
  Make_tabs();
  Add_tab("2 Midi out", new Page_QV_10(p_com));
  End_tabs();
  Trace_end();
}
