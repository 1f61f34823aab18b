/*
 * Builds the audio input tab page, with one tab for pitch detection and one for the slide flute.
 */
#include "gui/pages/43_audio_in.h"

#include "gui/pages/44_pitch_detection.h"
#include "gui/pages/45_slide_flute.h"

Page_QV_43::Page_QV_43(Com* p_com_) : Page_base(p_com_, 43, "Page_QV_43") {
  Make_tabs();
  Add_tab("2 Pitch detection", new Page_QV_44(p_com));
  Add_tab("3 Slide flute", new Page_QV_45(p_com));
  End_tabs();
  Trace_end();
}
