/*
 * Builds the tab page that groups the developer pages for MIDI input and MIDI output.
 */
#include "gui/pages/36_dev_midi.h"

#include "gui/pages/37_midi_in.h"
#include "gui/pages/38_dev_midi_out.h"

Page_QV_36::Page_QV_36(Com* p_com_) : Page_base(p_com_, 36, "Page_QV_36") {
  Make_tabs();
  Add_tab("2 Midi in", new Page_QV_37(p_com));
  Add_tab("2 Midi out", new Page_QV_38(p_com));
  End_tabs();
  Trace_end();
}
