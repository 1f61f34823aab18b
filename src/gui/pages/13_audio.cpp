/*
 * Builds a tab page with a single tab for the audio output.
 */
#include "gui/pages/13_audio.h"

#include "gui/pages/14_audio_out.h"

Page_QV_13::Page_QV_13(Com* p_com_) : Page_base(p_com_, 13, "Page_QV_13") {
  Make_tabs();
  Add_tab("2 Audio out", new Page_QV_14(p_com));
  End_tabs();
  Trace_end();
}
