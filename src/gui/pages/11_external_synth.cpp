/*
 * Shows one combo for Tuning's output transform and raises the manager's changed flag when the
 * choice differs from the stored one.
 */
#include "gui/pages/11_external_synth.h"

#include "processor/manager.h"
#include "tuning/tuning.h"

Page_QV_11::Page_QV_11(Com* p_com_) : Page_rows(p_com_, 11, "Page_QV_11") {
  Label("transforme midi out:", 12, 10, 160);
  // The current value is read from p_com->tuning without a null test, so Tuning must exist before
  // this page is built; the handler needs the manager as well.
  auto* c = Combo(&Com::Tuning_opt_transform_midi_out, "Tuning_opt_transform_midi_out",
                  {"none (keep breath)", "breath->expression", "breath->volume"}, p_com->tuning->opt_transform_midi_out,
                  [this] {
                    // Converted at the output once the tick has pushed it.
                    if (Store_choice(p_com->Tuning_opt_transform_midi_out, p_com->tuning->opt_transform_midi_out))
                      p_com->manager->changed = 1;
                  });
  c->setTooltip(
      "Transform midi out messages. This is useful if Diva is used as a external synth, because Diva is not sensitive "
      "to breath midi  messages, so we need to transform them to volume or expression messages");
  At(c, 172, 10, 120, row_height);
  Label({}, 292, 10, 12);
  Trace_end();
}
