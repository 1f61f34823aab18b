/*
 * Builds the tab page for MIDI output: external synthesizer, wind controller and settings, each a
 * page of its own.
 */
#include "gui/pages/38_dev_midi_out.h"

#include "gui/pages/39_external_synthe.h"
#include "gui/pages/40_ewi_usb.h"
#include "gui/pages/41_midi_settings.h"

Page_QV_38::Page_QV_38(Com* p_com_) : Page_base(p_com_, 38, "Page_QV_38") {
  Make_tabs();
  Add_tab("1 External Synthe", new Page_QV_39(p_com));
  Add_tab("2 EWI USB", new Page_QV_40(p_com));
  Add_tab("2 Settings", new Page_QV_41(p_com));
  End_tabs();
  Trace_end();
}
