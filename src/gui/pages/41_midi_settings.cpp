#include "gui/pages/41_midi_settings.h"

#include "processor/manager.h"
#include "tuning/tuning.h"

Page_QV_41::Page_QV_41(Com* p_com_) : Page_rows(p_com_, 41, "Page_QV_41") {
  Tuning& t = *p_com->tuning;
  // The sounding chord is sent again with or without its bends: the setting is pushed first, so the
  // notes' releases and new groups meet the audio side's new choice.
  Toggle(&Com::Tuning_opt_no_pitchbend, "Tuning_opt_no_pitchbend", 12, 10, "no pitchbend", false,
         "1: we do not  send pitchbend messages to the synthe, so the output will be without microtonality, i.e.  "
         "approximated by the equal temperament. This is for pedagogical or debug use. In tuning",
         [this, &t] {
           t.opt_no_pitchbend = p_com->Tuning_opt_no_pitchbend->getToggleState() ? 1 : 0;
           p_com->manager->Data_manager_to_processor();
           p_com->manager->Re_Emit_chord();
         });
  Label("opt_STM_mode:", 194, 10, 104);
  auto* c = Combo(&Com::Tuning_opt_STM_mode, "Tuning_opt_STM_mode", {"STM with CC", "STM with sysex", "no STM"},
                  t.opt_STM_mode, [this, &t] {
                    Store_choice(p_com->Tuning_opt_STM_mode, t.opt_STM_mode);  // read at the next note: no push
                  });
  c->setTooltip(
      "How to transmit position of notes on the lirvane, with CC messages or sysex messages. This is for debug use, in "
      "tuning");
  At(c, 298, 10, 120, row_height);
  Label({}, 418, 10, 12);
  Trace_end();
}
