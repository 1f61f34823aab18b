#include "gui/pages/37_midi_in.h"

#include "tuning/tuning.h"

// Both switches are read by the audio thread from the GUI-side tuning at the next block: no push.
Page_QV_37::Page_QV_37(Com* p_com_) : Page_rows(p_com_, 37, "Page_QV_37") {
  Tuning& t = *p_com->tuning;
  Toggle(&Com::Tuning_opt_scan_midicontrol, "Tuning_opt_scan_midicontrol", 12, 10, ":scan midi controls", false,
         "in tuning. This is for a scan of midi messages in manager loop_manager(), from the midi controllers. In "
         "tuning",
         [this, &t] { t.opt_scan_midicontrol = p_com->Tuning_opt_scan_midicontrol->getToggleState() ? 1 : 0; });
  Toggle(&Com::Tuning_opt_trivial_midi_transmit, "Tuning_opt_trivial_midi_transmit", 250, 10,
         "opt trivial midi transmit", false,
         "1: we transmit the midi message in->out, without treatment. This is for debug use. In tuning", [this, &t] {
           t.opt_trivial_midi_transmit = p_com->Tuning_opt_trivial_midi_transmit->getToggleState() ? 1 : 0;
         });
  Trace_end();
}
