/*
 * Fills one tab page with seven child pages and gives End_tabs a callback for tab changes. The
 * callback recognises a tab by its caption, so a tab renamed in Add_tab needs its test renamed
 * too.
 */
#include "tuning/tuning.h"

#include "gui/pages/15_developers.h"
#include "gui/pages/16_dev_temperaments.h"
#include "gui/pages/36_dev_midi.h"
#include "gui/pages/42_dev_audio.h"
#include "gui/pages/47_markov.h"
#include "gui/pages/48_network.h"
#include "gui/pages/49_verbose.h"
#include "gui/pages/50_verbose_mm.h"

Page_QV_15::Page_QV_15(Com* p_com_) : Page_base(p_com_, 15, "Page_QV_15") {
  Make_tabs();
  Add_tab("1 Temperaments", new Page_QV_16(p_com));
  Add_tab("2 Midi", new Page_QV_36(p_com));
  Add_tab("3 Audio", new Page_QV_42(p_com));
  Add_tab("4 Markov automate", new Page_QV_47(p_com));
  Add_tab("5 Network", new Page_QV_48(p_com));
  Add_tab("9 Verbose", new Page_QV_49(p_com));
  Add_tab("9 VerboseMM", new Page_QV_50(p_com));
  // The developer area's own "2 Midi" and "3 Audio" keep the editions' guards; a refusal leaves the area.
  End_tabs([this] {
    if (!p_com->tuning) return;
    // Current_tab is asked again for the second test, so that one sees whichever tab is showing
    // after the first guard has run.
    if (Current_tab() == "2 Midi") p_com->tuning->af_Tab_Midi();
    if (Current_tab() == "3 Audio") p_com->tuning->af_Tab_Audio();
  });
  Trace_end();
}
