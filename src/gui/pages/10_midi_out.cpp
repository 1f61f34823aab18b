/*
 * Builds two tabs whose captions differ by one final letter, so finding one by caption needs an
 * exact match.
 */
#include "gui/pages/10_midi_out.h"

#include "gui/pages/11_external_synth.h"
#include "gui/pages/12_output_tests.h"

Page_QV_10::Page_QV_10(Com* p_com_) : Page_base(p_com_, 10, "Page_QV_10") {
  Make_tabs();
  Add_tab("1 External Synth", new Page_QV_11(p_com));
  Add_tab("1 External Synthe", new Page_QV_12(p_com));
  End_tabs();
  Trace_end();
}
