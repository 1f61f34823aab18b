/*
 * Builds the tab page that groups the developer pages for audio input and audio output.
 */
#include "gui/pages/42_dev_audio.h"

#include "gui/pages/43_audio_in.h"
#include "gui/pages/46_synth_choice.h"

Page_QV_42::Page_QV_42(Com* p_com_) : Page_base(p_com_, 42, "Page_QV_42") {
  Make_tabs();
  Add_tab("1 Audio in", new Page_QV_43(p_com));
  Add_tab("2 Audio out", new Page_QV_46(p_com));
  End_tabs();
  Trace_end();
}
