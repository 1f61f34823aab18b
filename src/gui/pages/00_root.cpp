#include "gui/pages/00_root.h"

#include "gui/pages/01_temperaments.h"
#include "gui/pages/09_midi.h"
#include "gui/pages/13_audio.h"
#include "gui/pages/15_developers.h"
#include "tuning/alert.h"
#include "tuning/tuning.h"

Page_QV_0::Page_QV_0(Com* p_com_) : Page_base(p_com_, 0, "Page_QV_0") {
  Make_tabs();
  Add_tab("1 Temperaments", new Page_QV_1(p_com));
  Add_tab("2 Midi", new Page_QV_9(p_com));
  Add_tab("3 Audio", new Page_QV_13(p_com));
  Add_tab("8 For developpers", new Page_QV_15(p_com));
  // The title is read again after each step: a refusal has already moved the bar back to its first tab.
  End_tabs([this] {
    if (!p_com->tuning) return;
    if (Current_tab() == "8 For developpers" && !p_com->tuning->Access_granted()) {
      Show_alert("",
                 "You are not allowed to enter in the tab 'For developpers' because it contains unstable features. If "
                 "you need, enter the correct password.",
                 {}, nullptr);
      tabs->setCurrentTabIndex(0);
    }
    if (Current_tab() == "2 Midi") p_com->tuning->af_Tab_Midi();
    if (Current_tab() == "3 Audio") p_com->tuning->af_Tab_Audio();
  });
  Trace_end();
}

void Page_QV_0::resized() {
  if (tabs) tabs->setBounds(0, 470, 1024, 320);
  // The note views while they are inside (the hub makes them and moves them out and back).
  if (p_com->Tunplot_Dessin && p_com->Tunplot_Dessin->getParentComponent() == this)
    p_com->Tunplot_Dessin->setBounds(12, 60, 500, 400);
  if (p_com->Netplot_Dessin && p_com->Netplot_Dessin->getParentComponent() == this)
    p_com->Netplot_Dessin->setBounds(524, 60, 500, 400);
}
